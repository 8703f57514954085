#pragma once

#include "core/project-model/Paths.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

namespace pennwick {

class AppModel;
class Notebook;
class NoteBoard;
class NoteDetail;
class NoteList;

// Where the keyboard goes on in the notebook after the models changed under it: a note
// opened from a card, a link or a search has its text focused once it shows; a new
// layout has its notes focused; the search field's Down and Return lead into the hits,
// and the number of hits is told to assistive technologies.
class KeyboardPaths final : public QObject {
    Q_OBJECT
public:
    KeyboardPaths(AppModel& model, Notebook& notebook);

    // The note's text (or reading view) takes the focus once the detail pane shows it.
    void focusTextOnceOpen(const NotePath& note);
    // The board's cards, once the notebook made them.
    void followBoard(QWidget* pane);

    // What the search field's description says for a number of hits.
    static QString hitsText(std::size_t count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NoteList* list() const;
    NoteBoard* board() const;
    NoteDetail* detail() const;
    void focusMoved(QWidget* now);
    void layoutChanged();
    void openNoteChanged();
    void tryFocusText();
    bool focusIsLost() const;
    bool enterHits();
    bool openFirstHit();
    void tellHits();

    AppModel& model_;
    Notebook& notebook_;
    std::optional<NotePath> awaited_;
    // Whether the awaited note's text takes the focus from wherever it is (the user opened
    // the note by a key), or only when the focus was lost with the old note's view.
    bool awaitedInsists_ = false;
    std::optional<NotePath> shownNote_;
    bool focusInDetail_ = false;
    // The query and count told last.
    std::optional<std::pair<std::vector<QString>, std::size_t>> told_;
};

}  // namespace pennwick
