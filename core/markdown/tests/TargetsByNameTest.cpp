#include "core/markdown/TargetsByName.h"
#include "core/markdown/WikiTargets.h"
#include "core/markdown/tests/FolderPaths.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pennwick;

namespace {

using markdowntest::F;
using markdowntest::N;

// Every name under one hash, so each name after the first is told apart by its text.
std::uint64_t oneHash(const QString&) { return 7; }

std::vector<QString> namedDescriptions(const TargetsByName<NotePath>& byName, const QString& written)
{
    std::vector<QString> found;
    if (const auto* paths = byName.named(WikiTargets::fold(written)))
        for (const NotePath& path : *paths)
            found.push_back(path.description());
    return found;
}

}  // namespace

TEST(TargetsByName, NamesSharingAHashAreToldApartByTheirText)
{
    const NotePath idea = N({}, u"Idea.md"_qs);
    const NotePath ideaInbox = N({u"Inbox"_qs}, u"IDÉA.md"_qs);
    const NotePath plan = N({}, u"Plan.md"_qs);
    const NotePath planWide = N({u"Work"_qs}, u"\uff30\uff4c\uff41\uff4e.md"_qs);
    for (const auto hashing : {&TargetsByName<NotePath>::hashOf, &oneHash}) {
        TargetsByName<NotePath> byName(hashing);
        for (const NotePath& path : {idea, plan, ideaInbox, planWide})
            EXPECT_TRUE(byName.add(path));
        EXPECT_FALSE(byName.add(plan));
        EXPECT_EQ(byName.size(), 2u);
        EXPECT_EQ(namedDescriptions(byName, u"idéa"_qs), (std::vector<QString>{u"Idea.md"_qs, u"Inbox/IDÉA.md"_qs}));
        EXPECT_EQ(namedDescriptions(byName, u"PLAN"_qs),
                  (std::vector<QString>{u"Plan.md"_qs, u"Work/\uff30\uff4c\uff41\uff4e.md"_qs}));
        EXPECT_EQ(byName.named(WikiTargets::fold(u"Other")), nullptr);
        EXPECT_TRUE(byName.contains(planWide));
        EXPECT_FALSE(byName.contains(N({u"Inbox"_qs}, u"Plan.md"_qs)));

        // The first name under the hash goes; the one kept apart is still found, and
        // comes back to the same place when removed and added again.
        EXPECT_TRUE(byName.remove(idea));
        EXPECT_TRUE(byName.remove(ideaInbox));
        EXPECT_FALSE(byName.remove(ideaInbox));
        EXPECT_EQ(byName.named(WikiTargets::fold(u"Idea")), nullptr);
        EXPECT_EQ(namedDescriptions(byName, u"Plan"_qs).size(), 2u);
        EXPECT_TRUE(byName.remove(plan));
        EXPECT_TRUE(byName.add(idea));
        EXPECT_EQ(namedDescriptions(byName, u"Idea"_qs), (std::vector<QString>{u"Idea.md"_qs}));
        EXPECT_EQ(namedDescriptions(byName, u"Plan"_qs), (std::vector<QString>{u"Work/\uff30\uff4c\uff41\uff4e.md"_qs}));
        EXPECT_FALSE(byName.contains(plan));
    }
}

TEST(TargetsByName, EqualWhateverTheOrderAndWhateverWasKeptApart)
{
    const std::vector<NotePath> paths = {N({}, u"Idea.md"_qs), N({u"A"_qs}, u"idea.md"_qs), N({}, u"Plan.md"_qs),
                                         N({u"B"_qs}, u"Pl\u0061\u0308n.md"_qs)};
    for (const auto hashing : {&TargetsByName<NotePath>::hashOf, &oneHash}) {
        TargetsByName<NotePath> forwards(hashing);
        TargetsByName<NotePath> backwards(&oneHash);
        for (auto it = paths.begin(); it != paths.end(); ++it)
            forwards.add(*it);
        for (auto it = paths.rbegin(); it != paths.rend(); ++it)
            backwards.add(*it);
        EXPECT_EQ(forwards, backwards);
        backwards.remove(paths[1]);
        EXPECT_FALSE(forwards == backwards);
        backwards.add(N({u"C"_qs}, u"idea.md"_qs));
        EXPECT_FALSE(forwards == backwards);
    }
}
