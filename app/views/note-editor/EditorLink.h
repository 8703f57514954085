#pragma once

#include "core/note-session/EditorRequest.h"

#include <functional>

namespace pennwick {

class NoteEditor;

// The detail pane's handle on the editor that shows the open note, if any: made once with
// the pane, over the pane's own way to reach its current editor, so it never keeps an
// editor alive and no editor has to announce itself to it.
class EditorLink {
public:
    using Current = std::function<NoteEditor*()>;

    explicit EditorLink(Current current) : current_(std::move(current)) {}

    NoteEditor* editor() const { return current_ ? current_() : nullptr; }

    // Both do nothing while no editor exists.
    void find(FindAction action) const;
    void cursorAtEnd() const;

private:
    const Current current_;
};

}  // namespace pennwick
