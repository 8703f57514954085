#pragma once

#include "core/note-session/EditorRequest.h"
#include "app/views/note-editor/TextFinder.h"
#include "core/text/ParagraphRange.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pennwick {

class NoteTextView;

// The find bar above a note's text: finds as the user types, steps to the next and the
// previous match, replaces one match or all, and highlights every match in the text while
// it is open. Replacing is one undo step of the note.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(NoteTextView* view, QWidget* parent = nullptr);

    // Runs a find command: show the bar (with or without the replace row), or step.
    void perform(FindAction action);
    void close();

    QString query() const;
    void setQuery(const QString& query);
    void setReplacement(const QString& replacement);
    bool showsReplace() const;
    // Every match, the search of a long note finished first if it was still going.
    const std::vector<text::TextRange>& matches();
    // Whether a long note is still being searched, a part between events.
    bool searching() const { return scan_.has_value() && !scan_->done(); }
    QString countText() const;

    void findNext();
    void findPrevious();
    void replace();
    void replaceAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showBar(bool withReplace);
    void refresh();
    QStringView searched() const;
    void scanSome(qsizetype units);
    void finishScan();
    std::vector<text::TextRange> matchesOnScreen(qsizetype top, qsizetype bottom) const;
    void highlight();
    void goTo(std::optional<text::TextRange> match);
    void updateCount();

    QPointer<NoteTextView> view_;
    QLineEdit* findField_;
    QLineEdit* replaceField_;
    QLabel* count_;
    QToolButton* previous_;
    QToolButton* next_;
    QPushButton* done_;
    QWidget* replaceRow_;
    QPushButton* replaceOne_;
    QPushButton* replaceEvery_;
    std::vector<text::TextRange> matches_;
    // The search under way, of the note's own text, or of a copy with "\n" breaks for a
    // query that holds a break.
    std::optional<TextFinder::Scan> scan_;
    QString withBreaks_;
    bool queryHasBreaks_ = false;
    QTimer* scanning_;
};

}  // namespace pennwick
