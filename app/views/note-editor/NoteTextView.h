#pragma once

#include "app/models/note-document/NoteDocument.h"
#include "app/models/project-folder/NewImage.h"
#include "core/markdown/CaseChange.h"
#include "core/markdown/CodeFence.h"
#include "core/markdown/TextChange.h"
#include "core/note-session/EditorRequest.h"
#include "core/note-session/LinkOpening.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"

#include <QPointer>
#include <QTextEdit>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

class MarkdownStyler;
class NoteLayout;

// The editor's text view: plain text editing of a note, plus what Markdown needs. Pasted
// and dropped pictures go to whoever stores them and come back as image lines where they
// were pasted, even when the user typed on meanwhile; dropped notes become links; a click
// ticks a task box or puts the cursor beside a picture; Ctrl-click follows a link;
// Return, Tab and Shift-Tab continue and indent lists; Bold and Italic wrap the selection.
// Undo, Redo, Bold, Italic and the case changes are the window's commands, which this
// view answers while it has the focus and takes typing; their keys are the window's.
// Every such change is one undo step of the note document, under its own name.
class NoteTextView : public QTextEdit {
    Q_OBJECT
public:
    // Receives the Markdown image texts of the pictures that were stored, in order.
    using ImagesStored = std::function<void(const std::vector<QString>&)>;
    // Whether the pictures were taken for storing; the completion comes later.
    using AddImages = std::function<bool(std::vector<NewImage>, ImagesStored)>;
    using Follow = std::function<LinkOpening(const QUrl&)>;

    explicit NoteTextView(QWidget* parent = nullptr);
    ~NoteTextView() override;

    // The document whose text this view shows; its undo history is the view's.
    void setNoteDocument(NoteDocument* document);
    NoteDocument* noteDocument() const { return document_; }
    void setStyler(MarkdownStyler* styler) { styler_ = styler; }
    void setAddImages(AddImages addImages) { addImages_ = std::move(addImages); }
    void setNote(std::optional<NotePath> note) { note_ = std::move(note); }
    const std::optional<NotePath>& note() const { return note_; }

    // Places where pictures wait to be inserted, as they stand now.
    std::vector<text::TextRange> waitingPlaces() const;

    // Where the reader is in the note: the selection, and the paragraph at the top of the
    // view with how far it is scrolled into.
    struct Place {
        qsizetype anchor = 0;
        qsizetype position = 0;
        qsizetype top = 0;
        qreal intoTop = 0;
    };
    Place place() const;
    // Shows the same place in a new version of the text, which `splice` made from the old.
    void restorePlace(const Place& place, const TextSplice& splice);

    // Replaces a range as one undo step named `name`, then selects the change's
    // selection and shows it. False when the change no longer fits the text.
    bool applyChange(const TextChange& change, const QString& name, std::optional<QStringView> expected = {});
    void select(text::TextRange range);

    // The text commands, which the window's items run while the view has the focus.
    void toggleStrong();
    void toggleEmphasis();
    // The Edit menu's transformations of the selection, or of the word at the cursor.
    void uppercaseWord();
    void lowercaseWord();
    void capitalizeWord();
    void undoStep();
    void redoStep();

signals:
    // Ctrl-click on a link: the URL and the character clicked.
    void linkClicked(const QUrl& url, int index);
    // The note's characters changed, however: edited, or replaced as a whole (a revert,
    // which may bring a new text document).
    void noteChanged();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct PastePlace {
        text::TextRange range;
    };

    void addCommands();
    void enableCommands();
    bool isComposing() const;
    NoteLayout* noteLayout() const;
    QPointF documentPoint(const QPointF& viewportPoint) const;
    text::TextRange selectedRange() const;
    bool acceptsItems(const QMimeData& source) const;
    bool dropLinks(const std::vector<ProjectItem>& items, text::TextRange range);
    bool waitForImages(std::vector<NewImage> images, text::TextRange range);
    void imagesStored(const std::shared_ptr<PastePlace>& place, const std::vector<QString>& texts);
    void insertImageLinks(const std::vector<QString>& texts, text::TextRange range);
    void textEdited(qsizetype position, qsizetype removed, qsizetype added);
    bool applyListEdit(std::optional<TextChange> (*rule)(QStringView, text::TextRange, const FenceMap&));
    void toggleInline(bool strong);
    void changeCase(CaseChange::Kind kind, const QString& name);
    bool toggleTaskBoxAt(const QPointF& point);
    std::optional<QUrl> linkAt(const QPointF& viewportPoint, int* index) const;

    QPointer<NoteDocument> document_;
    std::vector<QAction*> commands_;
    MarkdownStyler* styler_ = nullptr;
    AddImages addImages_;
    std::optional<NotePath> note_;
    std::vector<std::shared_ptr<PastePlace>> pastePlaces_;
    QMetaObject::Connection edits_;
    QMetaObject::Connection reloads_;
    QMetaObject::Connection history_;
    QMetaObject::Connection keepPlace_;  // holds the top paragraph in place after a reload
};

}  // namespace pennwick
