#include "app/models/application/AppModel.h"

#include "app/models/organizer/WindowUndo.h"
#include "core/markdown/TaskList.h"

#include <QCoreApplication>
#include <QPointer>

namespace pennwick {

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
    // The step belongs to this text: a reload brings a new text document, and the step goes
    // with the old one.
    undo_->add(document.textDocument(), name,
               [document = QPointer<NoteDocument>(&document), back, expected = change->replacement] {
                   if (document)
                       document->applyOutsideChange(back, expected);
               });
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
