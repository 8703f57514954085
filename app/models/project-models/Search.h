#pragma once

#include "core/project-model/NoteListing.h"
#include "core/project-model/ProjectSearch.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace pennwick {

// The project-wide search as the window holds it: the query with its hits and the open
// note's match, the search field's text and whether the field has focus. GUI thread only;
// each setter notifies only when its value changes.
class Search final : public QObject {
    Q_OBJECT
public:
    explicit Search(QObject* parent = nullptr);

    const ProjectSearch& state() const { return state_; }
    const QString& text() const { return text_; }
    bool isFocused() const { return isFocused_; }

    void setState(ProjectSearch state);
    // The text alone.
    void storeText(QString text);
    void setFocused(bool focused);

    // The field's new text, and the query that follows from it. The state's observers
    // hear of it even when the words stayed the same.
    void setText(QString text);
    // An answer of the port's search, with the open note as the editor holds it now, and
    // the text matches made from it, when they were. The state's observers hear of it in
    // every case.
    void recordOpenNote(SearchHits hits, const std::optional<OpenNoteText>& openNote,
                        std::shared_ptr<const SearchTextMatches> texts = nullptr);
    // The text matches of the hits held, while they are held; whether they still hold
    // for the library is for the reader to see.
    const std::shared_ptr<const SearchTextMatches>& textMatches() const { return textMatches_; }

signals:
    void stateChanged();
    void textChanged();
    void focusedChanged();

private:
    ProjectSearch state_;
    std::shared_ptr<const SearchTextMatches> textMatches_;
    QString text_;
    bool isFocused_ = false;
};

}  // namespace pennwick
