/*
 * Builds the small project shown in screenshots: four notes in the root, Work and Diary, with
 * fixed texts and colours and with ages counted back from the given present. FixtureFolderTest
 * checks the titles, colours, ages and line counts, so a change here needs the same change there.
 */
#include "app/models/fixture-folder/FixtureFolder.h"

namespace pennwick {
namespace {

// Joins with line feeds and adds none at the end: {"a", "", "b"} becomes a, an empty line and b,
// three lines in all. The parts are read as UTF-8, which the check mark in the table needs.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList all;
    for (const char* line : parts)
        all.append(QString::fromUtf8(line));
    return all.join(u'\n');
}

}  // namespace

std::shared_ptr<FixtureFolder> FixtureFolder::sample(Instant now)
{
    const FolderPath root = FolderPath::root();
    const FolderPath work(QStringList{QStringLiteral("Work")});
    const FolderPath diary(QStringList{QStringLiteral("Diary")});
    // Together the texts show what the editor styles: headings, lists with a nested item,
    // bold text, inline code, a link, a quote, a table and a fenced code block.
    const std::vector<Note> notes = {
        {root, QStringLiteral("Reading list"),
         lines({"# Reading list", "", "- The Design of Everyday Things", "- Shape Up", "- Walden"}), 5, NoteColor::yellow, {}},
        {work, QStringLiteral("Launch plan"),
         lines({"# Launch plan",
                "",
                "Write the store page, record the video and send it to review.",
                "",
                "## Steps",
                "",
                "1. The store page, in **four languages**",
                "2. A short video of `Ctrl+N` and `Ctrl+K`",
                "   - Under one minute",
                "3. Send it to review, as [our notes](https://example.com/launch/notes) say",
                "",
                "> Ship when it works,",
                "> not when it is perfect.",
                "",
                "| Day | Task | Done |",
                "|:--|:--|:-:|",
                "| Monday | Store page | \u2713 |",
                "| Thursday | Review | |",
                "",
                "```cpp",
                "constexpr auto version = \"1.0 (1)\";",
                "```"}),
         40, NoteColor::red, {}},
        {work, QStringLiteral("Weekly meeting"), lines({"## Decisions", "", "Ship on Thursday. Keep the list short."}), 180,
         NoteColor::none, {}},
        {diary, QStringLiteral("2026-11-04"), lines({"Walked by the river before work. Ideas come easier there."}), 600,
         NoteColor::green, {}},
    };
    // The folders come from the notes' own paths. No refusal is passed, so writes to the sample
    // are not turned down from the start.
    return std::make_shared<FixtureFolder>(QStringLiteral("Notes"), notes, now);
}

}  // namespace pennwick
