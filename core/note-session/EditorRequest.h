#pragma once

#include "core/note-session/NoteMode.h"
#include "core/project-model/Paths.h"
#include "core/project-model/NoteStart.h"
#include "core/project-model/Selection.h"

#include <cstdint>
#include <optional>

namespace pennwick {

// Find commands, numbered as the text finder's action codes.
enum class FindAction : std::int64_t { show = 1, next = 2, previous = 3, showReplace = 12 };

// A wish from outside the note view that waits until the right note is open: put the
// cursor in a new note's title or text, or run a find command.
class EditorRequest {
public:
    enum class Kind { focus, find };

    static EditorRequest focus(NotePath note, NoteStart start) { return EditorRequest(Kind::focus, std::move(note), start, {}); }
    static EditorRequest find(FindAction action) { return EditorRequest(Kind::find, {}, {}, action); }

    Kind kind() const { return kind_; }
    const NotePath& note() const { return note_; }
    NoteStart start() const { return start_; }
    FindAction action() const { return action_; }

    // The next step towards carrying the request out; asked again after each step.
    class Step {
    public:
        enum class Kind { takeFocus, find, showText, cursorAtEnd, selectTitle };
        static Step takeFocus(NoteFocus f) { return Step(Kind::takeFocus, f, {}); }
        static Step find(FindAction a) { return Step(Kind::find, {}, a); }
        static Step showText() { return Step(Kind::showText, {}, {}); }
        static Step cursorAtEnd() { return Step(Kind::cursorAtEnd, {}, {}); }
        static Step selectTitle() { return Step(Kind::selectTitle, {}, {}); }

        Kind kind() const { return kind_; }
        NoteFocus focus() const { return focus_; }
        FindAction action() const { return action_; }
        friend bool operator==(const Step& a, const Step& b);

    private:
        Step(Kind k, NoteFocus f, FindAction a) : kind_(k), focus_(f), action_(a) {}
        Kind kind_;
        NoteFocus focus_ = NoteFocus::title;
        FindAction action_ = FindAction::show;
    };

    // A find command waiting for the note it was chosen in.
    struct PendingFind {
        FindAction action;
        NotePath note;
    };
    // Which waiting wish applies to the note that is open now.
    static std::optional<EditorRequest> forOpenNote(const std::optional<AwaitedWrite>& awaited,
                                                    const std::optional<PendingFind>& pendingFind,
                                                    const std::optional<NotePath>& openNote);

    Step step(bool textHidden, std::optional<NoteFocus> focus, bool titleEditable) const;

    friend bool operator==(const EditorRequest& a, const EditorRequest& b);

private:
    EditorRequest(Kind k, NotePath n, NoteStart s, FindAction a) : kind_(k), note_(std::move(n)), start_(s), action_(a) {}
    Kind kind_;
    NotePath note_;
    NoteStart start_ = NoteStart::title;
    FindAction action_ = FindAction::show;
};

}  // namespace pennwick
