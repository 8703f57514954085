/*
 * Checks the value types for folder and note paths, and the rule that sorts directory entries into
 * notes, images and folders. Paths are built from components and compared as text, with equivalent
 * Unicode spellings counting as one. Reading a path from JSON also checks each name, so that a
 * stored path cannot climb out of its folder or hide a separator. Classification combines the
 * entry's name with facts about its type, and either can rule an entry out.
 */
#include "core/project-model/NoteFile.h"
#include "core/project-model/Paths.h"
#include "core/text/Json.h"
#include "testing/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {
FolderPath F(QStringList c) { return FolderPath(std::move(c)); }
// Text that does not parse yields an empty object, so a broken literal in a refusal test would
// pass for the wrong reason.
QJsonValue parseJson(const char* text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

TEST(FolderPath, NavigatesAndContains)
{
    const FolderPath& root = FolderPath::root();
    EXPECT_EQ(root.description(), u"");
    EXPECT_FALSE(root.name());
    EXPECT_FALSE(root.parent());
    // Ancestors run from the root down to the folder itself, so the root is its own single
    // ancestor although it has no parent.
    EXPECT_EQ(root.ancestors(), std::vector<FolderPath>{root});
    EXPECT_EQ(F({u"A"_qs}).parent(), root);
    EXPECT_EQ(F({u"A"_qs, u"B"_qs}).ancestors(),
              (std::vector<FolderPath>{root, F({u"A"_qs}), F({u"A"_qs, u"B"_qs})}));

    const FolderPath a = F({u"A"_qs});
    EXPECT_TRUE(a.contains(a));
    EXPECT_TRUE(a.contains(F({u"A"_qs, u"B"_qs})));
    // Containment goes by whole components: "AB" begins with the text "A" but is a sibling. A
    // folder does contain itself.
    EXPECT_FALSE(a.contains(F({u"AB"_qs})));
    EXPECT_FALSE(a.contains(root));
    EXPECT_TRUE(root.contains(F({u"x"_qs, u"y"_qs})));
}

TEST(NotePath, DescriptionTitleAndOrder)
{
    EXPECT_EQ(NotePath(FolderPath::root(), u"a.md"_qs).description(), u"a.md");
    EXPECT_EQ(NotePath(F({u"x"_qs, u"y"_qs}), u"b.md"_qs).description(), u"x/y/b.md");
    // Only the last extension is dropped, and a name that is nothing but a dot and an extension
    // keeps its whole text, so a title does not come out empty here.
    EXPECT_EQ(NotePath({}, u"Report.final.md"_qs).title(), u"Report.final");
    EXPECT_EQ(NotePath({}, u"README"_qs).title(), u"README");
    EXPECT_EQ(NotePath({}, u".md"_qs).title(), u".md");

    // The order follows the whole description, not folder depth: "B/a.md" precedes "a.md" because
    // B is 0x42 and a is 0x61.
    EXPECT_LT(NotePath(F({u"B"_qs}), u"a.md"_qs), NotePath({}, u"a.md"_qs));
    // Scalar order puts "." before "/": x.md comes before x/a.md.
    EXPECT_LT(NotePath({}, u"x.md"_qs), NotePath(F({u"x"_qs}), u"a.md"_qs));
}

TEST(NotePath, CanonicalEquivalentNamesAreEqualWithEqualHashes)
{
    const NotePath composed({}, QStringLiteral("Caf\u00e9.md"));
    const NotePath decomposed({}, QStringLiteral("Cafe\u0301.md"));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());
    // Order has to agree with equality; if one spelling sorted before the other, an ordered
    // container would keep them as two notes.
    EXPECT_FALSE(composed < decomposed || decomposed < composed);
}

TEST(PathJson, RoundTripsAndRefusesWhatIsNotAPlainName)
{
    const NotePath note(F({u"x"_qs, u"y"_qs}), u"b.md"_qs);
    EXPECT_EQ(*NotePath::fromJson(note.toJson()), note);
    EXPECT_EQ(*FolderPath::fromJson(parseJson(R"({"components": []})")), FolderPath::root());
    // Keys the decoder does not know are ignored.
    EXPECT_EQ(*FolderPath::fromJson(parseJson(R"({"components": ["a"], "other": 1})")), F({u"a"_qs}));

    // Apart from missing or mistyped values, these are names that would change where the path
    // leads: "." and ".." step through folders, an empty name adds nothing, and a slash turns one
    // component into two.
    const char* refused[] = {
        R"({"folder": {"components": []}})",                              // no file name
        R"({"folder": {"components": [".."]}, "filename": "a.md"})",
        R"({"folder": {"components": ["."]}, "filename": "a.md"})",
        R"({"folder": {"components": [""]}, "filename": "a.md"})",
        R"({"folder": {"components": ["a/b"]}, "filename": "a.md"})",
        R"({"folder": {"components": []}, "filename": "../a.md"})",
        R"({"folder": {"components": []}, "filename": ".."})",
        R"({"folder": {"components": [1]}, "filename": "a.md"})",
        R"({"folder": {"components": []}, "filename": 3})",
    };
    for (const char* text : refused)
        EXPECT_FALSE(NotePath::fromJson(parseJson(text))) << text;
    // The raw string leaves the escape to the JSON parser, so the decoded name really holds a null
    // character in its middle.
    EXPECT_FALSE(FolderPath::fromJson(parseJson(R"({"components": ["a\u0000b"]})")));
}

TEST(ItemKind, ClassifiesDirectoryEntries)
{
    // The link has the same first three facts as the file, so the last flag alone keeps
    // "Linked.md" from being a note. The socket has none of the facts set, and its ".md" does not
    // help it.
    const ItemFacts file{false, true, false, false};
    const ItemFacts dir{true, false, false, false};
    const ItemFacts package{true, false, true, false};
    const ItemFacts link{false, true, false, true};
    const ItemFacts socket{false, false, false, false};
    struct Case { const char16_t* name; ItemFacts facts; std::optional<ItemKind> kind; };
    // Extensions are compared whole and in any case, so a repeated "markdown" does not match. They
    // count for files alone: a directory called "Notes.md" is a folder. A leading dot rules out
    // files and directories alike.
    const Case cases[] = {
        {u"Ideas.md", file, ItemKind::note},
        {u"Ideas.MD", file, ItemKind::note},
        {u"Ideas.Markdown", file, ItemKind::note},
        // Lowercasing outside ASCII: the Kelvin sign becomes "k"; full-width letters stay.
        {u"Ideas.MAR\u212ADOWN", file, ItemKind::note},
        {u"Ideas.\uFF4D\uFF44", file, std::nullopt},
        {u"Ideas.markdownmarkdownmarkdown", file, std::nullopt},
        {u"Ideas.txt", file, std::nullopt},
        {u"Ideas", file, std::nullopt},
        {u".Ideas.md", file, std::nullopt},
        {u".md", file, std::nullopt},
        {u".photo.png", file, std::nullopt},
        {u"photo.JPG", file, ItemKind::image},
        {u"scan.TIFF", file, ItemKind::image},
        {u"photo.webp", file, std::nullopt},
        {u".trash", dir, std::nullopt},
        {u"Notes.md", dir, ItemKind::folder},
        {u"Attachments", dir, ItemKind::folder},
        {u"Bundle", package, std::nullopt},
        {u"Linked.md", link, std::nullopt},
        {u"socket.md", socket, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemKinds::forEntry(c.name, c.facts), c.kind) << QString::fromUtf16(c.name).toStdString();
    // The attachments folder is recognized in any mix of upper and lower case.
    EXPECT_TRUE(NoteFile::isAttachmentsFolder(u"aTTachments"));
}
