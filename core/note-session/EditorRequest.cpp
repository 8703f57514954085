/*
 * Chooses which waiting wish applies to the open note and breaks it into single actions for the
 * editor. forOpenNote builds the request, and step then answers with the next action. step keeps
 * no record of progress: it reads the state passed in afresh, so the caller must ask again with
 * current values after each action.
 */
#include "core/note-session/EditorRequest.h"

namespace pennwick {

bool operator==(const EditorRequest::Step& a, const EditorRequest::Step& b)
{
    using K = EditorRequest::Step::Kind;
    if (a.kind_ != b.kind_)
        return false;
    if (a.kind_ == K::takeFocus)
        return a.focus_ == b.focus_;
    if (a.kind_ == K::find)
        return a.action_ == b.action_;
    return true;
}

bool operator==(const EditorRequest& a, const EditorRequest& b)
{
    if (a.kind_ != b.kind_)
        return false;
    // A find request carries no note, so the action alone decides.
    if (a.kind_ == EditorRequest::Kind::find)
        return a.action_ == b.action_;
    return a.note_ == b.note_ && a.start_ == b.start_;
}

std::optional<EditorRequest> EditorRequest::forOpenNote(const std::optional<AwaitedWrite>& awaited,
                                                        const std::optional<PendingFind>& pendingFind,
                                                        const std::optional<NotePath>& openNote)
{
    if (!openNote)
        return std::nullopt;
    // A focus wish beats a find for the same note. The kind is tested before note() and start()
    // are dereferenced, as neither is checked for a value.
    if (awaited && awaited->kind() == AwaitedWrite::Kind::focusing && *awaited->note() == *openNote)
        return focus(*openNote, *awaited->start());
    if (pendingFind && pendingFind->note == *openNote)
        return find(pendingFind->action);
    return std::nullopt;
}

EditorRequest::Step EditorRequest::step(bool textHidden, std::optional<NoteFocus> focus, bool titleEditable) const
{
    if (textHidden)
        return Step::showText();
    if (kind_ == Kind::find)
        return focus == NoteFocus::text ? Step::find(action_) : Step::takeFocus(NoteFocus::text);
    if (start_ == NoteStart::title && titleEditable)
        return focus == NoteFocus::title ? Step::selectTitle() : Step::takeFocus(NoteFocus::title);
    return focus == NoteFocus::text ? Step::cursorAtEnd() : Step::takeFocus(NoteFocus::text);
}

}  // namespace pennwick
