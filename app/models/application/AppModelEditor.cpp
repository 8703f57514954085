#include "app/models/application/AppModel.h"

#include "app/models/organizer/WindowUndo.h"
#include "core/markdown/TaskList.h"

#include <QCoreApplication>
#include <QPointer>

namespace pennwick {

namespace {

// A step of a task box that the window's undo can take: it puts `back` in place while the
// range still holds `expected`, and then offers the way forward again, so that a box can be
// unticked and ticked again as often as the user goes back and forth. The step belongs to
// this text: a reload brings a new text document, and the step goes with the old one.
void addTaskStep(WindowUndo& undo, NoteDocument& document, const QString& name, const TextChange& back,
                 const QString& expected)
{
    undo.add(document.textDocument(), name,
             [&undo, document = QPointer<NoteDocument>(&document), name, back, expected] {
                 if (!document || !document->applyOutsideChange(back, expected))
                     return;
                 const TextChange forward{{back.range.location, back.replacement.size()}, expected, back.selection};
                 addTaskStep(undo, *document, name, forward, back.replacement);
             });
}

}  // namespace

std::optional<EditorRequest> AppModel::editorRequest() const
{
    return EditorRequest::forOpenNote(library_->awaiting(), pendingFind_, openPath());
}

void AppModel::editorRequestDone(const EditorRequest& request)
{
    switch (request.kind()) {
    case EditorRequest::Kind::find:
        if (pendingFind_ && pendingFind_->action == request.action())
            setPendingFind(std::nullopt);
        return;
    case EditorRequest::Kind::focus: {
        const auto& awaited = library_->awaiting();
        if (awaited && awaited->kind() == AwaitedWrite::Kind::focusing && awaited->note()
            && *awaited->note() == request.note())
            library_->setAwaiting(std::nullopt);
        return;
    }
    }
}

void AppModel::find(FindAction action)
{
    if (const auto path = openPath())
        setPendingFind(EditorRequest::PendingFind{action, *path});
}

void AppModel::toggleTask(qsizetype index, qsizetype count, NoteDocument& document, std::optional<qsizetype> reach)
{
    if (document.access() != NoteAccess::editable || !check_.canWrite())
        return;
    const QString text = document.text();
    const auto change = TaskList::toggle(index, count, text, text::TextRange{0, 0}, reach);
    if (!change)
        return;
    const QString name = change->replacement == QStringLiteral(" ") ? QCoreApplication::translate("AppModel", "Uncheck Task")
                                                     : QCoreApplication::translate("AppModel", "Check Task");
    if (!document.applyOutsideChange(*change))
        return;
    // Undone only while the box still holds what the click put there.
    const TextChange back{{change->range.location, change->replacement.size()},
                          text.mid(change->range.location, change->range.length),
                          change->selection};
    addTaskStep(*undo_, document, name, back, change->replacement);
}

bool AppModel::canEditText() const
{
    if (openNote_->mode() != NoteMode::edit)
        return false;
    const auto& state = openNote_->state();
    if (state.kind() != OpenNote::State::Kind::open)
        return false;
    return state.document()->access() == NoteAccess::editable;
}

}  // namespace pennwick
