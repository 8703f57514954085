#include "app/views/note-editor/EditorLink.h"

#include "app/views/note-editor/NoteEditor.h"

namespace pennwick {

void EditorLink::find(FindAction action) const
{
    if (editor_)
        editor_->find(action);
}

void EditorLink::cursorAtEnd() const
{
    if (editor_)
        editor_->cursorAtEnd();
}

}  // namespace pennwick
