/*
 * Passes calls on to the linked editor and drops them when there is none.
 */
#include "app/note-editor/EditorLink.h"

#include "app/note-editor/NoteEditor.h"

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
