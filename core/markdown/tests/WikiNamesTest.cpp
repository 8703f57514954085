#include "core/markdown/ReadingText.h"
#include "core/markdown/WikiNames.h"
#include "core/markdown/tests/FolderPaths.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace pennwick;

namespace {

using markdowntest::F;

// Notes and pictures whose names the links below share in every way that resolving one
// tells apart: letter case, diacritics, several of one name, folders, extensions.
WikiTargets project()
{
    return WikiTargets(
        {NotePath(F({}), u"Plans.md"_qs), NotePath(F({u"Work"_qs}), u"plans.md"_qs),
         NotePath(F({u"Work"_qs}), u"Caf\u00e9.md"_qs), NotePath(F({}), u"Ideas.txt"_qs),
         NotePath(F({u"Archive"_qs, u"Old"_qs}), u"Ideas.md"_qs), NotePath(F({}), u"a#b.md"_qs),
         NotePath(F({}), u"Map.png.md"_qs), NotePath(F({}), u"Other.md"_qs), NotePath(F({}), u"x|y.md"_qs)},
        {ImageFile(F({}), u"map.png"_qs), ImageFile(F({u"Work"_qs}), u"Map.PNG"_qs),
         ImageFile(F({}), u"Other.png"_qs)});
}

QString read(QStringView text, const WikiTargets& targets)
{
    return WikiLinks::markdownBody(text, std::nullopt, F({u"Work"_qs}), targets);
}

}  // namespace

// A note's links read against the targets of its links' names alone exactly as against
// all of the project's.
TEST(WikiNames, ResolveEveryLinkAsAllTargetsDo)
{
    const WikiTargets all = project();
    for (const char16_t* text :
         {u"[[Plans]] and [[PLANS.md]] and [[Work/Plans]]", u"[[cafe]] [[Cafe\u0301#Menu|the caf\u00e9]]",
          u"![[map.png]] ![[Work/map.png|300]] [[map.png]] ![[Map.png.md]]", u"[[Ideas]] [[Old/ideas]] [[Ideas.txt]]",
          u"[[a\\#b]] [[a#b]] [[x\\|y]] [[x|y]] [[ Plans ]]", u"```\n[[Plans]]\n```\n`[[Ideas]]` [[Other]]",
          u"[[Plans", u"[[[Plans]]] [[Pl[ans]] [[Pl]ans]]", u"- [ ] [[Plans]]\n> [[Ideas]]\n| [[Plans\\|P]] | b |\n|--|--|\n| [[Other]] | c |"}) {
        const QStringView note(text);
        EXPECT_EQ(read(note, WikiNames::in(note).among(all)), read(note, all)) << QString::fromUtf16(text).toStdString();
    }
}

// Random texts of the characters a link is made of: whatever the parser makes of them,
// the names found hold every name it looks up.
TEST(WikiNames, HoldEveryNameARandomTextLooksUp)
{
    const WikiTargets all = project();
    const std::u16string pieces[] = {u"[[", u"]]", u"[", u"]", u"!", u"#", u"|", u"\\", u"/", u" ", u"\n", u"`",
                                     u"```\n", u"Plans", u"plans", u"Work", u"Ideas", u".md", u".png", u"map",
                                     u"Caf\u00e9", u"a", u"b", u"x", u"y", u"Other", u"300"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const int length = int(random() % 24);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % std::size(pieces)];
        const QString note = QString::fromStdU16String(text);
        ASSERT_EQ(read(note, WikiNames::in(note).among(all)), read(note, all)) << note.toStdString();
    }
}

TEST(WikiNames, AreOnlyTheLinksNames)
{
    const WikiNames names = WikiNames::in(u"[[Plans#Soon|later]] and ![[Work/Map.PNG|300]] but not [Other](Other.md)");
    EXPECT_FALSE(names.everyTarget);
    const WikiTargets some = names.among(project());
    EXPECT_TRUE(some.contains(NotePath(F({}), u"Plans.md"_qs)));
    EXPECT_TRUE(some.contains(NotePath(F({u"Work"_qs}), u"plans.md"_qs)));
    EXPECT_TRUE(some.contains(ImageFile(F({u"Work"_qs}), u"Map.PNG"_qs)));
    EXPECT_FALSE(some.contains(NotePath(F({}), u"Other.md"_qs)));
    EXPECT_FALSE(some.contains(ImageFile(F({}), u"Other.png"_qs)));
    EXPECT_EQ(WikiNames::in(u"No links here").among(project()), WikiTargets());
}

// A link too long to list the names of makes the note depend on every target.
TEST(WikiNames, OfALinkTooLongToTellAreEveryTarget)
{
    const QString text = u"[["_qs + QString(2000, u'a') + u"]]"_qs;
    EXPECT_TRUE(WikiNames::in(text).everyTarget);
    EXPECT_EQ(WikiNames::in(text).among(project()), project());
}
