/*
 * Checks how a relocation is cut into steps around the open note, and which notes a project item
 * covers. The helpers build note maps and expected steps from short path literals, and each test
 * walks a table of cases. The first compares whole lists of steps, so their order counts as well
 * as what they hold. The second asks about one item and one note at a time.
 */
#include "core/organizing/Organizing.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace {

Relocation noteMoves(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs)
{
    Relocation::NoteMap map;
    for (const auto& [from, to] : pairs)
        map.emplace(note(QString::fromUtf16(from)), note(QString::fromUtf16(to)));
    return Relocation::notes(std::move(map));
}

// Without `open` the step names no open note, as the cases expect where the open note stays or
// there is none.
RelocationStep step(std::initializer_list<std::pair<ProjectItem, ProjectItem>> moves, std::optional<NoteMove> open = {})
{
    RelocationStep s;
    for (const auto& [from, to] : moves)
        s.moves.emplace(from, to);
    s.openNote = std::move(open);
    return s;
}

}  // namespace

TEST(RelocationStep, TheOpenNoteMovesFirstAndAlone)
{
    const Relocation three = noteMoves({{u"a.md", u"B/a.md"}, {u"c.md", u"B/c.md"}, {u"d.md", u"B/d.md"}});
    const Relocation folderMove = Relocation::folder(folder(u"A"_qs), folder(u"B/A"_qs));
    struct Case {
        const char* name;
        Relocation relocation;
        std::optional<NotePath> open;
        std::vector<RelocationStep> steps;
    };
    // With c.md open, the three moves become two steps: c.md with its NoteMove, then a.md and d.md
    // together. The untouched x.md leaves all three in one step. Moving A to B/A takes A/C/x.md to
    // B/A/C/x.md, so that step names the open note although its moves hold only the folder.
    const Case cases[] = {
        {"no notes, no open note", noteMoves({}), std::nullopt, {}},
        {"only the open note", noteMoves({{u"a.md", u"b.md"}}), note(u"a.md"_qs),
         {step({{noteItem(u"a.md"_qs), noteItem(u"b.md"_qs)}}, NoteMove{note(u"a.md"_qs), note(u"b.md"_qs)})}},
        {"open note among others", three, note(u"c.md"_qs),
         {step({{noteItem(u"c.md"_qs), noteItem(u"B/c.md"_qs)}}, NoteMove{note(u"c.md"_qs), note(u"B/c.md"_qs)}),
          step({{noteItem(u"a.md"_qs), noteItem(u"B/a.md"_qs)}, {noteItem(u"d.md"_qs), noteItem(u"B/d.md"_qs)}})}},
        {"open note that stays", three, note(u"x.md"_qs),
         {step({{noteItem(u"a.md"_qs), noteItem(u"B/a.md"_qs)},
                {noteItem(u"c.md"_qs), noteItem(u"B/c.md"_qs)},
                {noteItem(u"d.md"_qs), noteItem(u"B/d.md"_qs)}})}},
        {"folder holding the open note", folderMove, note(u"A/C/x.md"_qs),
         {step({{folderItem(u"A"_qs), folderItem(u"B/A"_qs)}}, NoteMove{note(u"A/C/x.md"_qs), note(u"B/A/C/x.md"_qs)})}},
        {"folder beside the open note", folderMove, note(u"AB/x.md"_qs),
         {step({{folderItem(u"A"_qs), folderItem(u"B/A"_qs)}})}},
        {"folder without open note", folderMove, std::nullopt, {step({{folderItem(u"A"_qs), folderItem(u"B/A"_qs)}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RelocationStep::steps(c.relocation, c.open), c.steps);
    }
}

TEST(ProjectItems, MatchesTheNoteOrWhatAFolderHolds)
{
    struct Case {
        ProjectItem item;
        const char16_t* note;
        bool matches;
    };
    // Folders match by whole names, not by leading characters: A holds A/B/x.md at any depth but
    // not AB/x.md. A note matches only its own spelling, so x.md is not X.md.
    const Case cases[] = {
        {folderItem(u""_qs), u"A/B/x.md", true},
        {folderItem(u"A"_qs), u"A/B/x.md", true},
        {folderItem(u"A"_qs), u"A/x.md", true},
        {folderItem(u"A"_qs), u"AB/x.md", false},
        {folderItem(u"A/B"_qs), u"A/x.md", false},
        {noteItem(u"A/x.md"_qs), u"A/x.md", true},
        {noteItem(u"A/x.md"_qs), u"A/X.md", false},
    };
    // These cases carry no name, so a failure prints the item and the note instead.
    for (const Case& c : cases)
        EXPECT_EQ(ProjectItems::matches(c.item, note(QString::fromUtf16(c.note))), c.matches)
            << c.item.description().toStdString() << " " << QString::fromUtf16(c.note).toStdString();
}
