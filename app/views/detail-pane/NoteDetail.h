#pragma once

#include "app/views/detail-pane/NoteTitleField.h"
#include "app/views/detail-pane/PaneMessages.h"
#include "app/views/note-editor/EditorLink.h"
#include "app/models/note-document/NotePaneSource.h"
#include "app/views/note-editor/NoteEditor.h"
#include "core/note-session/EditorRequest.h"
#include "core/note-session/NoteMode.h"
#include "core/project-model/NoteEntry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace pennwick {

class MessageView;
class NoteImages;
class OpenNote;
class SaveNoticeView;
class SymbolView;

// What the pane builds besides its own views, given once when it is made.
struct DetailViews {
    // The pictures the editor shows, shared with the other note views; none shows none.
    std::shared_ptr<NoteImages> images;
    // The reading view of a document, in read mode, which follows the note's looks itself;
    // none shows the editor in its place. A function, because the reader is a view of its
    // own that the window wires to its models.
    std::function<QWidget*(NoteDocument*, QWidget* parent)> makeReader;
    // Where the user wants a copy of the note written (a file dialog); empty when they
    // cancelled. None asks with the platform's save dialog; tests answer for the user.
    std::function<QString(QWidget* parent, const QString& suggestedName)> chooseCopyPath;
};

// The column beside the note list: a message when no note can be shown, else the open
// note's title, a divider and its text in the editor (or the reader), tinted with the
// note's colour. It carries out the editor requests of the models step by step: a request
// waits in the models until the pane's views can take its next step (a new request, new
// views, the focus moved, the pane shown or its window activated), and is done once.
class NoteDetail : public QWidget {
    Q_OBJECT
public:
    // Reads `source` for as long as the pane lives, and again whenever it says it changed.
    explicit NoteDetail(NotePaneSource& source, DetailViews views = {}, QWidget* parent = nullptr);
    ~NoteDetail() override;

    // Reads the models again (the selection, the library's entry, the request changed).
    void refresh();

    MessageView* message() const { return message_; }
    NoteTitleField* titleField() const { return title_; }
    NoteEditor* editor() const { return editor_; }
    QWidget* reader() const { return reader_; }
    // The badge and the notice are made with the page of the first note shown.
    QLabel* badge() const { return badgeText_; }
    // The notice shown while the open note's edits are not on disk; hidden otherwise.
    SaveNoticeView* saveNotice() const { return notice_; }
    bool showsSaveNotice() const;
    bool showsBadge() const { return badgeRow_ && !badgeRow_->isHidden(); }
    EditorLink& link() { return link_; }
    std::optional<QColor> tint() const { return tint_; }
    std::optional<NoteFocus> focus() const;

    // Runs one step of the current editor request.
    void stepRequest();

signals:
    // The pane carried out the request to its end.
    void editorRequestDone(const pennwick::EditorRequest& request);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows the note in its new looks where it stands: the title, the badge and the editor
    // keep their place, the caret and the undo.
    void takeLooks();
    void rebuild();
    QWidget* notePage();
    void clearNote();
    void showNote();
    void setFocusTo(NoteFocus focus);
    void focusMoved();
    EditorInputs editorInputs() const;
    void updateTint();
    void updateBadge();
    void updateNotice();
    void answerNotice(SaveAction action);
    void saveCopy(NoteDocument* document);

    NotePaneSource& source_;
    DetailViews views_;
    NoteTextLooks looks_;
    EditorLink link_;
    QStackedLayout* stack_;
    MessageView* message_;
    QWidget* notePage_ = nullptr;
    QPointer<NoteTitleField> title_;
    QPointer<NoteEditor> editor_;
    QPointer<QWidget> reader_;
    QWidget* badgeRow_ = nullptr;
    SymbolView* badgeSymbol_ = nullptr;
    QLabel* badgeText_ = nullptr;
    SaveNoticeView* notice_ = nullptr;
    // Holds the notice with its margins, and hides with it: an empty row keeps no room.
    QWidget* noticeRow_ = nullptr;
    QMetaObject::Connection noticeWatch_;
    std::optional<NoteFocus> lastFocus_;
    std::optional<EditorRequest> lastRequest_;
    NotePath shownPath_;
    NoteDocument* shownDocument_ = nullptr;
    NoteMode shownMode_ = NoteMode::edit;
    std::optional<QColor> tint_;
};

}  // namespace pennwick
