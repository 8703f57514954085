#pragma once

#include "core/note-session/EditorRequest.h"

#include <QPointer>

namespace pennwick {

class NoteEditor;

// The detail pane's handle on the editor that shows the open note, if any: the pane keeps
// one for its life, each new editor fills it in, and it never keeps an editor alive.
class EditorLink {
public:
    void setEditor(NoteEditor* editor) { editor_ = editor; }
    NoteEditor* editor() const { return editor_; }

    // Both do nothing while no editor exists.
    void find(FindAction action) const;
    void cursorAtEnd() const;

private:
    QPointer<NoteEditor> editor_;
};

}  // namespace pennwick
