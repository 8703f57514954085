/*
 * Checks what is particular to the in-memory folder: dates counted from a fixed present, refusal
 * of writes, the make-up and order of event batches, the Trash, pictures and the sample project.
 * Most tests build the same three-note tree with make(), attach an EventLog, perform a write and
 * compare what take() returns with the expected events. The log must be attached before the write
 * whose events are wanted; attached later, it finds the result in its first reading instead.
 */
#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/project-folder/tests/PortContract.h"

#include <gtest/gtest.h>

namespace pennwick {
namespace fixtureFolderTest {

using port_contract::await;
using port_contract::folder;
using port_contract::note;

// Every event a listener receives, as it receives them.
struct EventLog {
    // Subscribes and waits for the first reading, so a test can look at seen.front() straight
    // away.
    explicit EventLog(FolderPort& port) : stream(port.events())
    {
        stream.consume(&context, [this](LibraryEvent e) { seen.push_back(std::move(e)); });
        EXPECT_TRUE(testing::waitUntil([this] { return !seen.empty(); }));
    }
    // What arrived since the last call.
    std::vector<LibraryEvent> take()
    {
        // The condition never holds, so the wait runs its full length and gives late events time
        // to arrive. Without it an empty result would not show that nothing was sent.
        testing::waitUntil([] { return false; }, 20);
        std::vector<LibraryEvent> taken(seen.begin() + std::ptrdiff_t(read), seen.end());
        read = seen.size();
        return taken;
    }
    QObject context;
    EventStream<LibraryEvent> stream;
    std::vector<LibraryEvent> seen;
    std::size_t read = 1;  // the first reading is looked at on its own
};

// A constant instead of the clock, so dates can be compared exactly. minutesAgo(10) is 600 seconds
// earlier, 1'799'999'400.
const Instant now = Instant::fromSeconds(1'800'000'000);
Instant minutesAgo(int m) { return now - Duration::fromSeconds(std::int64_t(m) * 60); }

class FixtureFolderTest : public ::testing::Test {
protected:
    void SetUp() override { testing::application(); }

    static std::shared_ptr<FixtureFolder> make(std::optional<WriteFailure> refusal = std::nullopt)
    {
        // Each note serves several tests: One links to Two and has its own creation date, Two
        // holds the word searched for and has a colour, and Three brings A/Deep and A/Deep/Deeper
        // into being without a call to create them.
        return std::make_shared<FixtureFolder>(
            QStringLiteral("Test"),
            std::vector<FixtureFolder::Note>{
                {a(), QStringLiteral("One"), QStringLiteral("See [two](../B/Two.md)"), 10, NoteColor::none, 20},
                {b(), QStringLiteral("Two"), QStringLiteral("# Two\nsecond"), 5, NoteColor::red, {}},
                {folder({"A", "Deep", "Deeper"}), QStringLiteral("Three"), QString(), 1, NoteColor::none, {}},
            },
            now, refusal);
    }
    static FolderPath a() { return folder({"A"}); }
    static FolderPath b() { return folder({"B"}); }
    static NotePath one() { return note(a(), "One.md"); }
    static NotePath two() { return note(b(), "Two.md"); }
};

TEST_F(FixtureFolderTest, TheConstructorDatesNotesBackFromNowAndMakesTheirFolders)
{
    auto port = make();
    EventLog log(*port);
    const LibraryEvent& first = log.seen.front();
    ASSERT_EQ(first.kind(), LibraryEvent::Kind::batch);
    std::vector<FolderPath> read;
    std::optional<NoteEntry> oneEntry;
    for (const LibraryEvent& e : first.events())
        if (e.kind() == LibraryEvent::Kind::folderRead) {
            read.push_back(e.folder());
            for (const NoteEntry& n : e.contents().notes)
                if (n.path == one())
                    oneEntry = n;
        }
    // Shallowest first, then by name: the root, A and B at depth one, then the two deeper folders.
    // B therefore comes before A/Deep.
    EXPECT_EQ(read, (std::vector<FolderPath>{FolderPath::root(), a(), b(), folder({"A", "Deep"}), folder({"A", "Deep", "Deeper"})}));
    // The first batch ends with the Trash and then the loaded event, so both are addressed from
    // the back, whatever the number of folders.
    EXPECT_EQ(first.events()[first.events().size() - 2], LibraryEvent::trashRead(TrashContents::empty()));
    EXPECT_EQ(first.events().back(), LibraryEvent::loaded());
    ASSERT_TRUE(oneEntry);
    EXPECT_EQ(oneEntry->modified, minutesAgo(10));
    // One gives 20 minutes for its creation and 10 for its last change, so the two dates must not
    // be mixed up.
    EXPECT_EQ(oneEntry->created, minutesAgo(20));
}

TEST_F(FixtureFolderTest, AnEveryWriteRefusalChangesNothingAndOtherCallsStillAnswer)
{
    auto port = make(WriteFailure::notPermitted);
    EventLog log(*port);
    EXPECT_EQ(await(port->createFolder(FolderPath::root(), QStringLiteral("New"), {})).error(), WriteFailure::notPermitted);
    EXPECT_EQ(await(port->setColor(NoteColor::blue, {one()}, {})).error(), WriteFailure::notPermitted);
    EXPECT_EQ(await(port->emptyTrash({})).error(), WriteFailure::notPermitted);
    // The name rule comes before the refusal.
    EXPECT_EQ(await(port->createNote(a(), QStringLiteral("a/b"), NoteNaming::nextFree, {})).error(), WriteFailure::invalidName);
    // The refused writes must not send events either.
    EXPECT_TRUE(log.take().empty());
    // Searching is no write, so the refusal does not touch it. Only the text of Two contains the
    // word.
    EXPECT_EQ(await(port->search(SearchQuery::parse(u"second"), {one(), two()}, {})).notes, std::unordered_set<NotePath>{two()});
}

TEST_F(FixtureFolderTest, SourcesAreTextsAndThumbnailsAreNeverDecoded)
{
    auto port = make();
    EXPECT_EQ(port->source(two()), NoteSource::text(QStringLiteral("# Two\nsecond")));
    // A path without a note answers with an empty text and not with a failure.
    EXPECT_EQ(port->source(note(a(), "None.md")), NoteSource::text(QString()));
    EXPECT_EQ(await(port->thumbnail(ImageFile(a(), QStringLiteral("X.png")), 512)).kind(), ImageThumbnail::Kind::unreadable);
    // The fixture does not override this call, so the answer is the port's own.
    EXPECT_EQ(port->thumbnailSource(), nullptr);
    port->reveal({ProjectItem::note(one()), ProjectItem::folder(b())});
    EXPECT_EQ(port->revealedItems(), (std::vector<ProjectItem>{ProjectItem::note(one()), ProjectItem::folder(b())}));
}

TEST_F(FixtureFolderTest, ClosingLeavesStreamsOpenAndTheTreeAsItIs)
{
    auto port = make();
    EventLog log(*port);
    port->close();
    ASSERT_TRUE(await(port->setColor(NoteColor::green, {one()}, {})));
    const auto events = log.take();
    // A single event arrives bare and not in a batch, which is why entry() can be read from it
    // directly.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].entry().color, NoteColor::green);
}

TEST_F(FixtureFolderTest, WritesSendTheirEventsInOrder)
{
    auto port = make();
    EventLog log(*port);
    // Only the move map is filled; the note map and the link rewriting stay empty, so the batch
    // holds nothing but the move.
    ASSERT_TRUE(await(port->relocate({{ProjectItem::note(two()), ProjectItem::note(note(a(), "Two.md"))}}, {}, std::nullopt, {})));
    auto events = log.take();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].kind(), LibraryEvent::Kind::batch);
    EXPECT_EQ(events[0].events()[0], LibraryEvent::noteGone(two()));
    EXPECT_EQ(events[0].events()[1].entry().path, note(a(), "Two.md"));
    EXPECT_EQ(events[0].events()[1].entry().modified, minutesAgo(5));  // a move keeps the dates

    // Builds on the first move: A now holds Two as well, and B, though without notes, is still
    // there to take A in.
    ASSERT_TRUE(await(port->relocate({{ProjectItem::folder(a()), ProjectItem::folder(folder({"B", "A"}))}}, {}, std::nullopt, {})));
    events = log.take();
    ASSERT_EQ(events.size(), 1u);
    std::vector<LibraryEvent::Kind> kinds;
    std::vector<FolderPath> folders;
    for (const LibraryEvent& e : events[0].events()) {
        kinds.push_back(e.kind());
        folders.push_back(e.folder());
    }
    // The old path comes once, as the folder that is gone, followed by the new paths from the top
    // down. The notes inside get no events of their own.
    EXPECT_EQ(folders, (std::vector<FolderPath>{a(), folder({"B", "A"}), folder({"B", "A", "Deep"}), folder({"B", "A", "Deep", "Deeper"})}));
    EXPECT_EQ(kinds.front(), LibraryEvent::Kind::folderGone);
    EXPECT_EQ(port->source(note(folder({"B", "A", "Deep", "Deeper"}), "Three.md")), NoteSource::text(QString()));
}

TEST_F(FixtureFolderTest, RewrittenLinksTakeTheFixedPresentAsTheirDate)
{
    auto port = make();
    EventLog log(*port);
    const NotePath renamed = note(b(), "Second.md");
    const Relocation relocation = Relocation::notes({{two(), renamed}});
    // The targets describe the notes as they were before the move, so Two is listed under its old
    // name.
    const WikiTargets targets({one(), two(), note(folder({"A", "Deep", "Deeper"}), "Three.md")}, {});
    LinkRewriting links(relocation, targets, {one(), two()}, {}, {});
    ASSERT_TRUE(await(port->relocate({{ProjectItem::note(two()), ProjectItem::note(renamed)}}, {}, links, {})));
    // The link follows the renamed note: ../B/Two.md in One becomes ../B/Second.md.
    EXPECT_EQ(port->source(one()), NoteSource::text(QStringLiteral("See [two](../B/Second.md)")));
    const auto events = log.take();
    ASSERT_EQ(events.size(), 1u);
    // The move and the rewritten note travel in one batch, with the rewritten note last. Its
    // modification date becomes the fixed present, while its creation date stays 20 minutes back.
    const LibraryEvent& rewritten = events[0].events().back();
    EXPECT_EQ(rewritten.entry().path, one());
    EXPECT_EQ(rewritten.entry().modified, now);
    EXPECT_EQ(rewritten.entry().created, minutesAgo(20));
}

TEST_F(FixtureFolderTest, ANewListenerSeesTheTrashOnlyAsTheTrash)
{
    auto port = make();
    ASSERT_TRUE(await(port->trash({ProjectItem::note(one())}, {})));
    // Attached after the write on purpose, so that the note is already in the Trash when the first
    // reading is made.
    EventLog log(*port);
    const auto& all = log.seen.front().events();
    // The root still names the Trash among its folders, but no folder reading may go into it; what
    // it holds comes only in the Trash's own event.
    EXPECT_TRUE(all.front().contents().folders.contains(QStringLiteral(".trash")));
    for (const LibraryEvent& e : all) {
        if (e.kind() == LibraryEvent::Kind::folderRead) {
            EXPECT_FALSE(ProjectTrash::contains(e.folder())) << e.folder().description().toStdString();
        }
    }
    const LibraryEvent& trash = all[all.size() - 2];
    ASSERT_EQ(trash.kind(), LibraryEvent::Kind::trashRead);
    ASSERT_EQ(trash.trashContents().notes.size(), 1u);
    // A trashed note keeps its old folder below the Trash: A/One.md lies at .trash/A/One.md.
    EXPECT_EQ(trash.trashContents().notes[0].path, note(folder({".trash", "A"}), "One.md"));
}

TEST_F(FixtureFolderTest, AnExistingNameThatBelongsToAFolderIsTaken)
{
    auto port = make();
    // The folder has the very file name that the note titled Old would get, and folders and notes
    // share their names.
    ASSERT_TRUE(await(port->createFolder(a(), QStringLiteral("Old.md"), {})));
    const auto entry = await(port->createNote(a(), QStringLiteral("Old"), NoteNaming::existing, {}));
    ASSERT_FALSE(entry);
    EXPECT_EQ(entry.error(), WriteFailure::nameTaken);
}

TEST_F(FixtureFolderTest, DeletingAFolderWithANoteInsideRemovesTheFolderFirst)
{
    auto port = make();
    auto trashed = await(port->trash({ProjectItem::folder(a())}, {}));
    ASSERT_TRUE(trashed);
    const FolderPath inTrash = folder({".trash", "A"});
    EventLog log(*port);
    // The note is listed first, yet the folder goes first and takes the note with it. The note is
    // then missing, so the call fails although the folder is gone.
    const auto done = await(port->deleteNow({ProjectItem::note(note(inTrash, "One.md")), ProjectItem::folder(inTrash)}, {}));
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), WriteFailure::missing);
    // A failed write still sends what it had done by then; here that is the emptied Trash.
    const auto events = log.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], LibraryEvent::trashRead(TrashContents::empty()));
}

TEST_F(FixtureFolderTest, PicturesAreKeptAsGivenUpToTheSizeLimit)
{
    auto port = make();
    struct Case {
        NewImage::Source source;
        std::optional<WriteFailure> failure;
        QString extension;
    };
    // The limit itself is allowed and one byte more is not. Pasted TIFF data gets a png name, and
    // a file keeps the extension of its path even though nothing exists there, because it is not
    // read.
    const std::vector<Case> cases = {
        {NewImage::Source::bytes(QByteArray(ImageAttachment::maxImageBytes, 'x'), PastedImageFormat::jpeg), {}, "jpg"},
        {NewImage::Source::bytes(QByteArray(ImageAttachment::maxImageBytes + 1, 'x'), PastedImageFormat::png),
         WriteFailure::tooLarge, {}},
        {NewImage::Source::bytes(QByteArrayLiteral("II*\0"), PastedImageFormat::tiff), {}, "png"},
        {NewImage::Source::file(QUrl::fromLocalFile(QStringLiteral("/nowhere/photo.heic"))), {}, "heic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension.toStdString());
        const auto link = await(port->addImage(NewImage{c.source, QStringLiteral("alt")}, one(), {}));
        if (c.failure) {
            ASSERT_FALSE(link);
            EXPECT_EQ(link.error(), *c.failure);
        } else {
            ASSERT_TRUE(link);
            EXPECT_TRUE(link->endsWith(u'.' + c.extension));
        }
    }
}

TEST_F(FixtureFolderTest, TheSampleHoldsTheScreenshotProject)
{
    auto sample = FixtureFolder::sample(now);
    EXPECT_EQ(sample->name(), QStringLiteral("Notes"));
    EventLog log(*sample);
    const auto& all = log.seen.front().events();
    // Three folders, the Trash and the loaded event.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].folder(), FolderPath::root());
    EXPECT_EQ(all[0].contents().folders, (QStringList{QStringLiteral("Diary"), QStringLiteral("Work")}));
    ASSERT_EQ(all[0].contents().notes.size(), 1u);
    EXPECT_EQ(all[0].contents().notes[0].path.filename, QStringLiteral("Reading list.md"));
    EXPECT_EQ(all[3], LibraryEvent::trashRead(TrashContents::empty()));
    EXPECT_EQ(all[4], LibraryEvent::loaded());

    // Keyed by title alone, which works because no two sample notes share a title.
    std::unordered_map<QString, NoteEntry> entries;
    for (const LibraryEvent& e : all)
        if (e.kind() == LibraryEvent::Kind::folderRead)
            for (const NoteEntry& n : e.contents().notes)
                entries.emplace(n.path.title(), n);
    // Hides the Expected template within this test.
    struct Expected {
        const char* title;
        FolderPath folder;
        int minutes;
        NoteColor color;
        int lines;
    };
    for (const Expected& x : std::vector<Expected>{{"Reading list", FolderPath::root(), 5, NoteColor::yellow, 5},
                                                   {"Launch plan", folder({"Work"}), 40, NoteColor::red, 22},
                                                   {"Weekly meeting", folder({"Work"}), 180, NoteColor::none, 3},
                                                   {"2026-11-04", folder({"Diary"}), 600, NoteColor::green, 1}}) {
        SCOPED_TRACE(x.title);
        const NoteEntry& e = entries.at(QString::fromUtf8(x.title));
        EXPECT_EQ(e.path.folder, x.folder);
        EXPECT_EQ(e.modified, minutesAgo(x.minutes));
        EXPECT_EQ(e.created, e.modified);
        EXPECT_EQ(e.color, x.color);
        const QString text = *sample->source(e.path).textIf();
        // Lines are counted as line feeds plus one: the two in Weekly meeting make three lines.
        // This holds only without a line feed at the end, which the next check makes sure of.
        EXPECT_EQ(text.count(u'\n') + 1, x.lines);
        EXPECT_FALSE(text.endsWith(u'\n'));
    }
    const NoteEntry& plan = entries.at(QStringLiteral("Launch plan"));
    // The excerpt starts after the heading that repeats the title.
    EXPECT_TRUE(plan.preview.excerpt().startsWith(QStringLiteral("Write the store page"))) << plan.preview.excerpt().toStdString();
}

}  // namespace fixtureFolderTest
}  // namespace pennwick
