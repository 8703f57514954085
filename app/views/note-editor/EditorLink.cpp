/*
 * Looks the editor up anew on each call, so a request goes to whichever editor is current then.
 */
#include "app/views/note-editor/EditorLink.h"

#include "app/views/note-editor/NoteEditor.h"

namespace pennwick {

void EditorLink::find(FindAction action) const
{
    if (NoteEditor* shown = editor())
        shown->find(action);
}

void EditorLink::cursorAtEnd() const
{
    if (NoteEditor* shown = editor())
        shown->cursorAtEnd();
}

}  // namespace pennwick
