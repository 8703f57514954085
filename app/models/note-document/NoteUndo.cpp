/*
 * Keeps two stacks of steps, undo and redo, with the newest step at the back. A new edit goes onto
 * the undo stack and empties the redo stack, whose positions belong to a text that is gone. Only
 * the newest undo step can be open, and an open step holds exactly one edit, which typing extends
 * in place. To undo, the caller takes a step with takeUndo(), applies it and passes it to
 * undone(); takeRedo() and redone() mirror this.
 */
#include "app/models/note-document/NoteUndo.h"

#include "app/models/note-document/LineEnds.h"

namespace pennwick {

namespace {


// Whether `next` continues `last` as one run of typing: more characters right after the
// ones typed, or more characters deleted backwards or forwards from the same place.
bool continues(TextEdit& last, const TextEdit& next)
{
    // Typing "c" at 7 after "ab" at 5 fits, since 5 + 2 = 7, and leaves "abc" at 5.
    if (next.removed.isEmpty() && last.removed.isEmpty() && !next.added.isEmpty()
        && next.position == last.position + last.added.size()) {
        last.added += next.added;
        last.addedEnds.insert(last.addedEnds.end(), next.addedEnds.begin(), next.addedEnds.end());
        return true;
    }
    if (next.added.isEmpty() && last.added.isEmpty() && !next.removed.isEmpty()) {
        // Backspace: removing "b" at 6 after "c" at 7 fits, since 6 + 1 = 7. The new text and its
        // line ends go in front, giving "bc" at 6.
        if (next.position + next.removed.size() == last.position) {
            last.position = next.position;
            last.removed = next.removed + last.removed;
            last.removedEnds.insert(last.removedEnds.begin(), next.removedEnds.begin(), next.removedEnds.end());
            return true;
        }
        // Forward delete: the following text closes up, so the position stays and the new
        // characters go behind.
        if (next.position == last.position) {
            last.removed += next.removed;
            last.removedEnds.insert(last.removedEnds.end(), next.removedEnds.begin(), next.removedEnds.end());
            return true;
        }
    }
    return false;
}

}  // namespace

const QString& NoteUndo::typingName()
{
    static const QString name = QStringLiteral("Typing");
    return name;
}

void NoteUndo::recordTyping(TextEdit edit)
{
    redo_.clear();
    const bool endsLine = edit.added.contains(LineEnds::blockBreak);
    // `open` is tested first because continues() changes the last edit when it succeeds. A typed
    // line break still joins the step, then closes it.
    if (!undo_.empty() && undo_.back().open && continues(undo_.back().edits.back(), edit)) {
        undo_.back().open = !endsLine;
        return;
    }
    if (!undo_.empty())
        undo_.back().open = false;
    undo_.push_back(Step{typingName(), {std::move(edit)}, !endsLine});
}

void NoteUndo::recordCommand(QString name, std::vector<TextEdit> edits)
{
    // A command that changed nothing leaves the redo steps usable.
    if (edits.empty())
        return;
    redo_.clear();
    breakCoalescing();
    undo_.push_back(Step{std::move(name), std::move(edits), false});
}

void NoteUndo::breakCoalescing()
{
    if (!undo_.empty())
        undo_.back().open = false;
}

void NoteUndo::clear()
{
    undo_.clear();
    redo_.clear();
}

std::optional<NoteUndo::Step> NoteUndo::takeUndo()
{
    if (undo_.empty())
        return std::nullopt;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // If the step is later redone, new typing must not join it.
    step.open = false;
    return step;
}

std::optional<NoteUndo::Step> NoteUndo::takeRedo()
{
    if (redo_.empty())
        return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    return step;
}

void NoteUndo::undone(Step step) { redo_.push_back(std::move(step)); }

void NoteUndo::redone(Step step) { undo_.push_back(std::move(step)); }

}  // namespace pennwick
