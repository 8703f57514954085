/*
 * Checks the note view's focus and find requests, mostly with tables of cases. The tables cover
 * the step chosen for each visible state and the wish that applies to the open note. Each row
 * holds a full set of inputs with the expected answer, and the comparison goes through the
 * operator== of the request and step types, which makes the equality test a foundation for the
 * others.
 */
#include "core/note-session/EditorRequest.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {
using Step = EditorRequest::Step;
const NotePath note(FolderPath({u"Inbox"_qs}), u"Idea.md"_qs);
}  // namespace

TEST(NoteMode, TogglesAndNamesItsFocus)
{
    // Two toggles must lead back to the start, which exercises both directions.
    EXPECT_EQ(NoteModes::toggled(NoteModes::toggled(NoteMode::read)), NoteMode::read);
    EXPECT_EQ(NoteModes::focus(NoteMode::edit), NoteFocus::text);
    EXPECT_EQ(NoteModes::focus(NoteMode::read), NoteFocus::reading);
}

TEST(EditorRequest, StepsTowardsTheRequest)
{
    const auto title = EditorRequest::focus(note, NoteStart::title);
    const auto text = EditorRequest::focus(note, NoteStart::text);
    const auto find = EditorRequest::find(FindAction::next);
    struct Case { EditorRequest request; bool hidden; std::optional<NoteFocus> focus; bool editable; Step step; };
    // The rows for one request trace its way: hidden text is shown first, then the focus moves,
    // and only with the focus in place does the final action run.
    const Case cases[] = {
        {find, true, NoteFocus::text, true, Step::showText()},
        {title, true, std::nullopt, true, Step::showText()},
        {find, false, NoteFocus::title, true, Step::takeFocus(NoteFocus::text)},
        {find, false, NoteFocus::text, true, Step::find(FindAction::next)},
        {title, false, std::nullopt, true, Step::takeFocus(NoteFocus::title)},
        {title, false, NoteFocus::title, true, Step::selectTitle()},
        // A title that cannot be edited (a note in the trash) gets the cursor in the text.
        {title, false, NoteFocus::reading, false, Step::takeFocus(NoteFocus::text)},
        {title, false, NoteFocus::text, false, Step::cursorAtEnd()},
        {text, false, NoteFocus::title, true, Step::takeFocus(NoteFocus::text)},
        {text, false, NoteFocus::text, true, Step::cursorAtEnd()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.request.step(c.hidden, c.focus, c.editable), c.step);
}

TEST(EditorRequest, Equality)
{
    EXPECT_EQ(EditorRequest::focus(note, NoteStart::text), EditorRequest::focus(note, NoteStart::text));
    EXPECT_NE(EditorRequest::focus(note, NoteStart::text), EditorRequest::focus(note, NoteStart::title));
    EXPECT_NE(EditorRequest::find(FindAction::show), EditorRequest::find(FindAction::next));
    // Requests of different kinds are unequal before their other fields are looked at.
    EXPECT_NE(EditorRequest::find(FindAction::show), EditorRequest::focus(note, NoteStart::text));
}

TEST(EditorRequest, WhichWishAppliesToTheOpenNote)
{
    // Lies in the root folder, so it differs from the shared note in both folder and filename.
    const NotePath other(FolderPath(), u"Other.md"_qs);
    using Find = EditorRequest::PendingFind;
    struct Case {
        std::optional<AwaitedWrite> awaited;
        std::optional<Find> find;
        std::optional<NotePath> open;
        std::optional<EditorRequest> request;
    };
    // In order: without an open note nothing applies, even with both wishes waiting; a focus wish
    // beats a find for the same note; a focus wish for another note lets the find through; a
    // created write asks for no focus; a find for another note gives nothing.
    const Case cases[] = {
        {AwaitedWrite::focusing(note, NoteStart::text), Find{FindAction::show, note}, std::nullopt, std::nullopt},
        {AwaitedWrite::focusing(note, NoteStart::text), Find{FindAction::show, note}, note,
         EditorRequest::focus(note, NoteStart::text)},
        {AwaitedWrite::focusing(other, NoteStart::text), Find{FindAction::next, note}, note,
         EditorRequest::find(FindAction::next)},
        {AwaitedWrite::created(note, NoteStart::title), std::nullopt, note, std::nullopt},
        {std::nullopt, Find{FindAction::show, other}, note, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorRequest::forOpenNote(c.awaited, c.find, c.open), c.request);
}
