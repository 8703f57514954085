#include "core/markdown/TargetsByName.h"
#include "core/markdown/WikiTargets.h"
#include "core/markdown/tests/FolderPaths.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace pennwick;

namespace {

using markdowntest::F;
using markdowntest::N;

// Every name under one hash, so each name after the first is told apart by its text.
std::uint64_t oneHash(const QString&) { return 7; }

// Few homes in one shard, so that the names crowd into runs that wrap past the end.
std::uint64_t crowded(const QString& folded) { return TargetsByName<NotePath>::hashOf(folded) % 5; }

// Two notes of one name in other letter cases, and a third of another name.
struct Twins {
    NotePath idea = N({}, u"Idea.md"_qs);
    NotePath ideaInbox = N({u"Inbox"_qs}, u"IDÉA.md"_qs);
    NotePath plan = N({}, u"Plan.md"_qs);
};

std::vector<QString> namedDescriptions(const TargetsByName<NotePath>& byName, const QString& written)
{
    std::vector<QString> found;
    if (const auto paths = byName.named(WikiTargets::fold(written)))
        for (const NotePath& path : *paths)
            found.push_back(path.description());
    return found;
}

}  // namespace

TEST(TargetsByName, NamesSharingAHashAreToldApartByTheirText)
{
    const auto [idea, ideaInbox, plan] = Twins();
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
        EXPECT_FALSE(byName.named(WikiTargets::fold(u"Other")));
        EXPECT_TRUE(byName.contains(planWide));
        EXPECT_FALSE(byName.contains(N({u"Inbox"_qs}, u"Plan.md"_qs)));

        // The first name under the hash goes; the one kept apart is still found, and
        // comes back to the same place when removed and added again.
        EXPECT_TRUE(byName.remove(idea));
        EXPECT_TRUE(byName.remove(ideaInbox));
        EXPECT_FALSE(byName.remove(ideaInbox));
        EXPECT_FALSE(byName.named(WikiTargets::fold(u"Idea")));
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

TEST(TargetsByName, ACopyStaysAsItWasWhileTheOriginalChanges)
{
    const auto all = [](const TargetsByName<NotePath>& byName) {
        QStringList paths;
        byName.forEach([&](const NotePath& path) { paths.append(path.description()); });
        paths.sort();
        return paths;
    };
    const auto [idea, ideaInbox, plan] = Twins();
    const NotePath planWork = N({u"Work"_qs}, u"plan.md"_qs);
    // Enough notes that the copy shares many parts with the original, and one name kept
    // apart under the colliding hash.
    for (const auto hashing : {&TargetsByName<NotePath>::hashOf, &oneHash}) {
        TargetsByName<NotePath> original(hashing);
        for (int n = 0; n < 2'000; ++n)
            original.add(N({u"Many"_qs}, QStringLiteral("Note %1.md").arg(n)));
        for (const NotePath& path : {idea, plan, ideaInbox})
            original.add(path);
        const TargetsByName<NotePath> copy = original;
        const QStringList held = all(copy);
        ASSERT_EQ(copy, original);

        // Added to a name, a new name, a name kept apart; removed from each.
        EXPECT_TRUE(original.add(planWork));
        EXPECT_TRUE(original.add(N({}, u"Fresh.md"_qs)));
        EXPECT_TRUE(original.add(N({u"Work"_qs}, u"idea.md"_qs)));
        EXPECT_TRUE(original.remove(ideaInbox));
        EXPECT_TRUE(original.remove(N({u"Many"_qs}, u"Note 7.md"_qs)));

        EXPECT_EQ(all(copy), held);
        EXPECT_EQ(copy.pathCount(), 2'003u);
        EXPECT_TRUE(copy.contains(ideaInbox));
        EXPECT_FALSE(copy.contains(planWork));
        EXPECT_EQ(namedDescriptions(copy, u"plan"_qs), (std::vector<QString>{u"Plan.md"_qs}));
        EXPECT_EQ(namedDescriptions(original, u"plan"_qs), (std::vector<QString>{u"Plan.md"_qs, u"Work/plan.md"_qs}));
        EXPECT_EQ(original.pathCount(), 2'004u);
        EXPECT_FALSE(copy == original);

        // Changed back, the original holds what the copy holds again.
        original.remove(planWork);
        original.remove(N({}, u"Fresh.md"_qs));
        original.remove(N({u"Work"_qs}, u"idea.md"_qs));
        original.add(ideaInbox);
        original.add(N({u"Many"_qs}, u"Note 7.md"_qs));
        EXPECT_EQ(copy, original);
        EXPECT_EQ(all(original), held);
    }
}

TEST(TargetsByName, CrowdedNamesKeepTheirPathsInOrderThroughAddsAndRemoves)
{
    // Names of a few letters in several folders, in every letter case: each name gathers
    // paths, the names share homes, and the runs of places move as paths go.
    std::mt19937 random(11);
    std::vector<NotePath> pool;
    for (const QString& folder : {u""_qs, u"Work"_qs, u"Caf\u00e9"_qs})
        for (const QString& name : {u"a"_qs, u"B"_qs, u"c"_qs, u"\u00c9t\u00e9"_qs, u"\u65e5"_qs, u"x y"_qs, u"A"_qs})
            pool.push_back(N(folder.isEmpty() ? QStringList() : QStringList{folder}, name + u".md"_qs));
    for (const auto hashing : {&TargetsByName<NotePath>::hashOf, &crowded, &oneHash}) {
        TargetsByName<NotePath> byName(hashing);
        // The reference: each folded name's paths in the order they came.
        std::map<QString, std::vector<NotePath>> expected;
        for (int step = 0; step < 2'000; ++step) {
            const NotePath& path = pool[random() % pool.size()];
            std::vector<NotePath>& same = expected[WikiTargets::fold(path.title())];
            const auto at = std::find(same.begin(), same.end(), path);
            if (at == same.end()) {
                ASSERT_TRUE(byName.add(path));
                same.push_back(path);
            } else {
                ASSERT_TRUE(byName.remove(path));
                same.erase(at);
            }
            std::size_t paths = 0;
            std::size_t names = 0;
            for (const auto& [folded, held] : expected) {
                const auto found = byName.named(folded);
                ASSERT_EQ(found.value_or(std::vector<NotePath>()), held) << step << " " << folded.toStdString();
                for (const NotePath& each : held)
                    ASSERT_TRUE(byName.contains(each));
                paths += held.size();
                names += held.empty() ? 0 : 1;
            }
            ASSERT_EQ(byName.pathCount(), paths);
            ASSERT_EQ(byName.size(), names);
        }
    }
}

TEST(TargetsByName, APathAddedAgainIsHeldByTheNewEntryAndACopyKeepsTheOld)
{
    const NotePath plan = N({u"Work"_qs}, u"Plan.md"_qs);
    const auto entry = [&](const char16_t* excerpt) {
        return SharedEntry(NoteEntry(plan, Instant{}, std::nullopt, NotePreview::text(QString::fromUtf16(excerpt)),
                                     NoteColor::none));
    };
    const auto heldBy = [&](const TargetsByName<NotePath>& byName) {
        std::vector<SharedEntry> held;
        byName.forEachItem([&](const SharedEntry& item) { held.push_back(item); });
        return held;
    };
    for (const auto hashing : {&TargetsByName<NotePath>::hashOf, &oneHash}) {
        TargetsByName<NotePath> byName(hashing);
        const SharedEntry first = entry(u"first");
        const SharedEntry second = entry(u"second");
        ASSERT_TRUE(byName.hold(first));
        // A name kept apart under the colliding hash takes the same way.
        ASSERT_TRUE(byName.add(N({}, u"Other.md"_qs)));
        const TargetsByName<NotePath> copy = byName;
        EXPECT_FALSE(byName.hold(second));
        EXPECT_FALSE(byName.add(plan));
        EXPECT_EQ(byName, copy);
        const auto now = heldBy(byName);
        const auto before = heldBy(copy);
        ASSERT_EQ(now.size(), 2u);
        EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](const SharedEntry& e) { return e.sameAs(second); }));
        EXPECT_TRUE(std::none_of(now.begin(), now.end(), [&](const SharedEntry& e) { return e.sameAs(first); }));
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const SharedEntry& e) { return e.sameAs(first); }));
    }
}
