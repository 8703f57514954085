#include "app/models/browsing/LinkedTargets.h"
#include "core/markdown/ReadingText.h"
#include "testing/QtPrinters.h"


#include <gtest/gtest.h>

using namespace pennwick;

namespace {

NoteEntry entry(FolderPath folder, const QString& file)
{
    return NoteEntry(NotePath(std::move(folder), file), *Instant::fromDateTime(QDateTime::fromSecsSinceEpoch(0)),
                     std::nullopt, NotePreview::text({}), NoteColor::none);
}

FolderContents notes(const QStringList& files)
{
    FolderContents contents;
    for (const QString& file : files)
        contents.notes.push_back(entry(FolderPath::root(), file));
    return contents;
}

// What the note's links read as, against `targets`.
QString links(const QString& text, const WikiTargets& targets)
{
    return WikiLinks::markdownBody(text, std::nullopt, FolderPath::root(), targets);
}

}  // namespace

// As a project opens, the notes its links do not name change nothing a reading of it
// shows; a named note arriving, a second of its name, its rename and its going each do,
// and the note's links read against the linked targets as against all of them.
TEST(LinkedTargets, ChangeOnlyWithTheNotesTheLinksName)
{
    const QString text = u"See [[Plans]], [[Work/Plans|the other]] and ![[map.png]]."_qs;
    Library library;
    library.begin(nullptr);
    LinkedTargets linked(library);
    linked.setText(text);
    int changed = 0;
    QObject::connect(&linked, &LinkedTargets::changed, [&] { ++changed; });

    struct Step {
        const char* what;
        LibraryEvent event;
        bool changes;
    };
    const FolderPath work({u"Work"_qs});
    std::vector<Step> steps;
    steps.push_back({"unrelated notes arrive", LibraryEvent::folderRead(FolderPath::root(), notes({u"A.md"_qs, u"B.md"_qs})), false});
    steps.push_back({"the named note arrives", LibraryEvent::noteRead(entry(FolderPath::root(), u"Plans.md"_qs)), true});
    steps.push_back({"more unrelated notes", LibraryEvent::noteRead(entry(FolderPath::root(), u"Plans later.md"_qs)), false});
    steps.push_back({"a second note of the name", LibraryEvent::noteRead(entry(work, u"plans.md"_qs)), true});
    steps.push_back({"the named picture", LibraryEvent::imageRead(ImageFile(FolderPath::root(), u"Map.png"_qs)), true});
    steps.push_back({"an unrelated picture", LibraryEvent::imageRead(ImageFile(FolderPath::root(), u"Other.png"_qs)), false});
    steps.push_back({"the note goes", LibraryEvent::noteGone(NotePath(FolderPath::root(), u"Plans.md"_qs)), true});
    steps.push_back({"an unrelated note goes", LibraryEvent::noteGone(NotePath(FolderPath::root(), u"A.md"_qs)), false});
    for (const Step& step : steps) {
        changed = 0;
        library.apply(step.event);
        EXPECT_EQ(changed, step.changes ? 1 : 0) << step.what;
        EXPECT_EQ(links(text, *linked.targets()), links(text, library.wikiTargets())) << step.what;
    }
}

// A new text reads its own links' names: a link added by an edit resolves at once.
TEST(LinkedTargets, FollowTheTextsNames)
{
    Library library;
    library.begin(nullptr);
    library.apply(LibraryEvent::folderRead(FolderPath::root(), notes({u"Plans.md"_qs, u"Ideas.md"_qs})));
    LinkedTargets linked(library);
    int changed = 0;
    QObject::connect(&linked, &LinkedTargets::changed, [&] { ++changed; });
    linked.setText(u"[[Plans]]"_qs);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(linked.targets()->contains(NotePath(FolderPath::root(), u"Plans.md"_qs)));
    EXPECT_FALSE(linked.targets()->contains(NotePath(FolderPath::root(), u"Ideas.md"_qs)));
    linked.setText(u"[[Plans]] again"_qs);
    EXPECT_EQ(changed, 1);
    linked.setText(u"[[Plans]] and [[ideas]]"_qs);
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(linked.targets()->contains(NotePath(FolderPath::root(), u"Ideas.md"_qs)));
}
