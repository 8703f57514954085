/*
 * Tests how the organizer creates folders, today's note and pictures for the open note. A test
 * calls the organizer, lets the writes settle, and then looks at the library, the selection, the
 * preferences or the recorded failure. Where order matters, the port is held so that a colour
 * change keeps running and later requests queue behind it until release.
 */
#include "app/models/organizer/tests/OrganizerHarness.h"

#include "core/project-model/DailyNote.h"

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace createTest {

class Create : public OrganizerHarness {
protected:
    void SetUp() override
    {
        OrganizerHarness::SetUp();
        // Provides Inbox.md, Journal/Old.md and A/One.md, and with them the folders Journal and A
        // that the tests name.
        openProject({sample("", "Inbox"), sample("Journal", "Old"), sample("A", "One", "text")});
    }
    // Uses the same fixed time that the tests pass to the organizer, so the expected file name
    // does not depend on the day of the run.
    QString today() const { return DailyNote::title(fixedNow(), QTimeZone::utc()); }
    static NewImage picture(const QString& words)
    {
        // The words label the picture in the checks: “first” is looked for in imagesStored and in
        // a returned text that starts with “![first](”.
        NewImage image{NewImage::Source::bytes(QByteArray("\x89PNG", 4), PastedImageFormat::png), words};
        return image;
    }
};

TEST_F(Create, ANewFolderIsAskedForInTheSelectedFolderAndSelectedOnceItAppears)
{
    library.select(Selection(FolderSelection::folder(folder("A"))));
    organizer.askNewFolder();
    ASSERT_TRUE(organizer.question());
    EXPECT_EQ(*organizer.question(), OrganizeQuestion::newFolder(folder("A")));

    organizer.answerName("Ideas");
    // The question closes as soon as it is answered, before the write has settled.
    EXPECT_FALSE(organizer.question());
    settleWrites();
    EXPECT_TRUE(holds(folder("A/Ideas")));
    EXPECT_EQ(library.selection().folder, FolderSelection::folder(folder("A/Ideas")));

    // The same name again: the folder picks a free one.
    organizer.createFolder("ideas", folder("A"));
    settleWrites();
    // “ideas” differs from the existing “Ideas” only in letter case and still counts as taken, so
    // a number is added while the typed case is kept.
    EXPECT_TRUE(holds(folder("A/ideas 2")));

    library.select(Selection(FolderSelection::trash()));
    organizer.askNewFolder();
    // With the Trash selected there is no folder to create in, so no question comes up.
    EXPECT_FALSE(organizer.question());
}

TEST_F(Create, TodaysNoteAsksForTheDailyFolderWithDiaryInTheProjectFolder)
{
    // No daily folder is set yet, so the call starts no write and asks for one instead.
    EXPECT_FALSE(organizer.openTodaysNote(fixedNow()));
    ASSERT_TRUE(organizer.question());
    EXPECT_EQ(*organizer.question(), OrganizeQuestion::dailyFolder(DailyFolderQuestion{"Diary", FolderPath::root()}));

    // An existing folder in another letter case is taken as it is.
    organizer.setQuestion(std::nullopt);
    organizer.answerDailyFolder("JOURNAL", FolderPath::root(), fixedNow());
    settleWrites();
    // The stored preference has the spelling of the existing folder, not the “JOURNAL” that was
    // typed.
    EXPECT_EQ(preferences.values().dailyFolder, folder("Journal"));
    EXPECT_FALSE(holds(folder("JOURNAL")));
    EXPECT_TRUE(holds(NotePath(folder("Journal"), today() + ".md")));
    EXPECT_EQ(library.selection().notes, (std::unordered_set<NotePath>{NotePath(folder("Journal"), today() + ".md")}));
}

TEST_F(Create, ANewDailyFolderIsMadeStoredAndGetsTodaysNote)
{
    // One answer leads to three results: the folder A/Days, the preference, and today's note
    // inside it.
    organizer.answerDailyFolder("Days", folder("A"), fixedNow());
    settleWrites();
    EXPECT_EQ(preferences.values().dailyFolder, folder("A/Days"));
    EXPECT_TRUE(holds(NotePath(folder("A/Days"), today() + ".md")));

    organizer.answerDailyFolder("a/b", FolderPath::root(), fixedNow());
    settleWrites();
    // A slash cannot be part of a single folder name. The failure is reported under
    // createDailyNote, the action the user asked for, rather than as a failed folder creation.
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::createDailyNote, WriteFailure::invalidName}));
}

TEST_F(Create, AnExistingTodaysNoteIsShownWithoutWriting)
{
    preferences.setDailyFolder(folder("Journal"));
    // This first call creates the note; the second one below has to find it.
    organizer.openTodaysNote(fixedNow());
    settleWrites();
    const NotePath todays(folder("Journal"), today() + ".md");
    ASSERT_TRUE(holds(todays));
    // Moves the selection away, so that the check below proves the second call selected the note
    // again.
    library.select(Selection(FolderSelection::folder(folder("A"))));

    port->hold();  // a write would stall here
    // False here means that no write was started, although the note does get shown.
    EXPECT_FALSE(organizer.openTodaysNote(fixedNow()));
    EXPECT_FALSE(writes.current());
    EXPECT_EQ(library.selection().notes, (std::unordered_set<NotePath>{todays}));
    EXPECT_TRUE(library.awaiting());
    port->release();
}

TEST_F(Create, TodaysNoteDoesNothingInTheTrashOrReadOnlyAndWaitsForARunningWrite)
{
    preferences.setDailyFolder(folder("Journal"));
    library.select(Selection(FolderSelection::trash()));
    EXPECT_FALSE(organizer.openTodaysNote(fixedNow()));
    library.select(Selection(FolderSelection::folder(FolderPath::root())));
    port->hold();
    // This colour change occupies the held port and so is the running write that the next call has
    // to wait for.
    ASSERT_TRUE(organizer.setColor(NoteColor::red, {note("Inbox.md")}));
    // True in contrast to the Trash case above: the request is accepted and runs after the
    // release.
    EXPECT_TRUE(organizer.openTodaysNote(fixedNow()));
    port->release();
    settleWrites();
    EXPECT_TRUE(holds(NotePath(folder("Journal"), today() + ".md")));
    // The daily folder is set and the note exists by now, so read-only access is what turns the
    // call away. No question is asked either.
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readOnly));
    EXPECT_FALSE(organizer.openTodaysNote(fixedNow()));
    EXPECT_FALSE(organizer.question());
}

TEST_F(Create, PicturesQueueBehindAWriteInOrderAndEachCompletionRunsOnce)
{
    show(note("A/One.md"));
    std::vector<QStringList> received;
    // Adds one entry per call, so the size of received counts completions and not pictures.
    const auto collect = [&](const QStringList& texts) { received.push_back(texts); };

    port->hold();
    ASSERT_TRUE(organizer.setColor(NoteColor::red, {note("Inbox.md")}));
    ASSERT_TRUE(organizer.addImages({picture("first")}, note("A/One.md"), collect));
    ASSERT_TRUE(organizer.addImages({picture("second"), picture("third")}, note("A/One.md"), collect));
    port->release();
    settleWrites();
    EXPECT_EQ(port->imagesStored, (std::vector<QString>{"first", "second", "third"}));
    // Three pictures came in two requests, so there are two completions: one text for the first,
    // two for the second.
    ASSERT_EQ(received.size(), 2u);
    ASSERT_EQ(received[0].size(), 1);
    EXPECT_TRUE(received[0][0].startsWith("![first]("));
    ASSERT_EQ(received[1].size(), 2);
    EXPECT_TRUE(received[1][1].startsWith("![third]("));
}

TEST_F(Create, APictureTheFolderRefusesEndsTheAdditionWithWhatWasStored)
{
    show(note("A/One.md"));
    std::vector<QStringList> received;
    organizer.addImages({picture("first"), picture("too large"), picture("third")}, note("A/One.md"),
                        [&](const QStringList& texts) { received.push_back(texts); });
    settleWrites();
    // The second picture is refused and the third is not stored after it, but the completion still
    // receives the text for the first.
    EXPECT_EQ(port->imagesStored, (std::vector<QString>{"first"}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].size(), 1);
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::addImage, WriteFailure::tooLarge}));
}

TEST_F(Create, CancelledOrStrayAdditionsCompleteOnceWithNothing)
{
    show(note("A/One.md"));
    int calls = 0;
    // Starts out non-empty, so an empty list afterwards shows that the completion really delivered
    // one.
    QStringList last = {"unset"};
    const auto collect = [&](const QStringList& texts) {
        ++calls;
        last = texts;
    };
    // Another note opened before the queued addition runs: nothing is stored.
    port->hold();
    organizer.setColor(NoteColor::red, {note("Inbox.md")});
    ASSERT_TRUE(organizer.addImages({picture("first")}, note("A/One.md"), collect));
    // The request was accepted while A/One.md was open; the open note matters again when its turn
    // comes.
    show(note("Inbox.md"));
    port->release();
    settleWrites();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last.isEmpty());
    EXPECT_TRUE(port->imagesStored.empty());

    // The project is replaced while additions wait.
    calls = 0;
    port->hold();
    organizer.setColor(NoteColor::red, {note("Inbox.md")});
    ASSERT_TRUE(organizer.addImages({picture("one")}, note("Inbox.md"), collect));
    ASSERT_TRUE(organizer.addImages({picture("two")}, note("Inbox.md"), collect));
    writes.cancel();
    port->release();
    settleWrites();
    // Both waiting requests are completed by the cancellation, each with an empty list, so no
    // caller is left waiting for an answer.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(last.isEmpty());
    EXPECT_TRUE(port->imagesStored.empty());

    // Not the open note: not taken at all.
    EXPECT_FALSE(organizer.addImages({picture("x")}, note("A/One.md"), collect));
    // The right note this time, but with no pictures there is nothing to take on.
    EXPECT_FALSE(organizer.addImages({}, note("Inbox.md"), collect));
}

}  // namespace createTest
