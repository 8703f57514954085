/*
 * Checks what a project folder reports when it is opened and when it is first read. The reading
 * tests fill the fixture's temporary root, open it and collect the events of one listener up to
 * the loaded event, mostly through firstRead. They then look up the folderRead event of a folder
 * and compare its folders, notes, images and left-out names with what was written. Files and
 * faults are put in place before the listener is made, so that the first read meets them; later
 * changes on disk are followed by waiting on a listener that is still alive.
 */
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"

#include "core/project-model/NoteExcerpt.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "platform/bookmark/FolderBookmark.h"
#include "platform/note-label/NoteLabel.h"

#include <QDir>
#include <QFile>

#include <set>

#include <sys/xattr.h>

namespace pennwick {
namespace projectFolderReadingTest {

using namespace testing;

class ProjectFolderReadingTest : public ProjectFixture {};

// The first read of one listener, batches opened up.
std::vector<LibraryEvent> firstRead(ProjectFolder& project)
{
    // The listener lives only for this call, so the events are returned as copies and later
    // changes on disk are not seen through it. EXPECT is used because a gtest ASSERT cannot stand
    // in a function that returns a value; after a timeout the caller gets whatever had arrived.
    FolderListener listener(project);
    EXPECT_TRUE(listener.waitForLoaded());
    return listener.flat();
}

TEST_F(ProjectFolderReadingTest, OpeningNamesTheFolderAndRefusesWhatIsNoProject)
{
    auto project = open();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->name(), QStringLiteral("Project"));
    EXPECT_EQ(project->access(), FolderAccess::readWrite);
    // Neither the folder "A b" nor N.md was written, so source() has to build the URL from the
    // path alone. The space in the name checks that it reaches the URL as a file name.
    EXPECT_EQ(project->source(NotePath(folder({"A b"}), QStringLiteral("N.md"))),
              NoteSource::file(QUrl::fromLocalFile(root + QStringLiteral("/A b/N.md"))));

    write(QStringLiteral("file.md"), "x");
    // A plain file in the folder's place counts as missing, just as an absent name does. The file
    // system root does exist, so it is refused with a different failure.
    const struct {
        QString path;
        LibraryFailure failure;
    } refused[] = {
        {at(QStringLiteral("file.md")), LibraryFailure::missing},
        {at(QStringLiteral("nothing")), LibraryFailure::missing},
        {QStringLiteral("/"), LibraryFailure::unreadable},
    };
    for (const auto& r : refused) {
        const auto opened = ProjectFolder::openNow(r.path);
        ASSERT_FALSE(opened) << r.path.toStdString();
        EXPECT_EQ(opened.error(), r.failure) << r.path.toStdString();
    }
}

TEST_F(ProjectFolderReadingTest, OpeningABookmarkFindsARenamedFolderAndRefreshesTheBytes)
{
    // The same original bytes are used for all three openings below: with the folder in place,
    // renamed, and deleted.
    const auto bytes = FolderBookmark::make(root);
    ASSERT_TRUE(bytes);
    auto same = ProjectFolder::openBookmarkNow(*bytes);
    ASSERT_TRUE(same);
    // Nothing has moved yet, so the bookmark still fits and no new bytes are offered to store.
    EXPECT_FALSE(same->refreshed);

    const QString renamed = temporary.path() + QStringLiteral("/Renamed");
    ASSERT_TRUE(QDir().rename(root, renamed));
    auto moved = ProjectFolder::openBookmarkNow(*bytes);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->folder->name(), QStringLiteral("Renamed"));
    // The folder was found under its new name through old bytes, so fresh ones come back with it.
    // They must resolve without being stale, or the caller would have to refresh them again at the
    // next opening.
    ASSERT_TRUE(moved->refreshed);
    ASSERT_TRUE(FolderBookmark::resolve(*moved->refreshed));
    EXPECT_FALSE(FolderBookmark::resolve(*moved->refreshed)->stale);

    ASSERT_TRUE(QDir(renamed).removeRecursively());
    const auto gone = ProjectFolder::openBookmarkNow(*bytes);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().failure, LibraryFailure::missing);
    // The error carries the name held in the original bytes, which were made before the rename.
    // That is why it says "Project" and not "Renamed".
    EXPECT_EQ(gone.error().name, std::optional(QStringLiteral("Project")));
}

TEST_F(ProjectFolderReadingTest, AFolderShowsItsNotesImagesAndPlainFoldersOnly)
{
    write(QStringLiteral("a.md"), "A");
    write(QStringLiteral("b.MARKDOWN"), "B");
    write(QStringLiteral("c.txt"), "C");
    write(QStringLiteral(".hidden.md"), "H");
    write(QStringLiteral("pic.HEIC"), "not really");
    write(QStringLiteral("sub/x.md"), "X");
    write(QStringLiteral(".git/config"), "G");
    // One link to a folder and one to a note, both with targets that are shown themselves. Neither
    // link may appear, or the same content would be listed twice.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("sub")), at(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("a.md")), at(QStringLiteral("linked.md"))));
    auto project = open();
    const auto events = firstRead(*project);
    const auto rootRead = std::find_if(events.begin(), events.end(), folderRead(FolderPath::root()));
    ASSERT_NE(rootRead, events.end());
    const FolderContents& contents = rootRead->contents();
    // Of the folders, .git is hidden and "link" is a symbolic link, which leaves "sub".
    EXPECT_EQ(contents.folders, QStringList{QStringLiteral("sub")});
    QStringList notes;
    for (const NoteEntry& n : contents.notes)
        notes.append(n.path.filename);
    // The order of a directory listing is not fixed, so the names are sorted before they are
    // compared.
    notes.sort();
    EXPECT_EQ(notes, (QStringList{QStringLiteral("a.md"), QStringLiteral("b.MARKDOWN")}));
    // The bytes of pic.HEIC are no picture, so it is the extension that makes it an image, in
    // capitals too.
    EXPECT_EQ(contents.images, (std::vector<ImageFile>{ImageFile(FolderPath::root(), QStringLiteral("pic.HEIC"))}));
}

TEST_F(ProjectFolderReadingTest, PreviewsComeFromTheFirstBytesAndColoursFromTheLabel)
{
    // The heading takes 8 bytes and the letters 4096 - 8 - 1 = 4087, so the first byte of é is
    // byte 4096 and its second byte is 4097. A preview made from the first 4096 bytes ends in half
    // a character and must still count as text.
    QByteArray longNote = "# Long\n\n" + QByteArray(4096 - 8 - 1, 'a') + "\xC3\xA9 tail";  // é cut in two at 4096
    write(QStringLiteral("Long.md"), longNote);
    // Here the bad byte stands in the middle of 100 bytes, with valid text after it. It cannot be
    // a character cut off by the read limit, so the note has to be unreadable.
    write(QStringLiteral("Broken.md"), QByteArray(50, 'x') + "\xFF" + QByteArray(49, 'y'));
    write(QStringLiteral("Red.md"), "Red words");
    write(QStringLiteral("Nine.md"), "Nine");
    // The label is the note file's colour number; one out of range is no colour.
    const auto label = [&](const char* name, const char* number) {
        // The value is the single digit without its terminating zero, hence the length of 1. The
        // flags of 0 let the call create the attribute or replace it.
        return ::setxattr(QFile::encodeName(at(QString::fromUtf8(name))).constData(), NoteLabel::attribute, number, 1, 0);
    };
    ASSERT_EQ(label("Red.md", "6"), 0);
    ASSERT_EQ(label("Nine.md", "9"), 0);
    auto project = open();
    const auto events = firstRead(*project);
    const auto rootRead = std::find_if(events.begin(), events.end(), folderRead(FolderPath::root()));
    ASSERT_NE(rootRead, events.end());
    std::map<QString, NotePreview> previews;
    std::map<QString, NoteColor> colors;
    for (const NoteEntry& n : rootRead->contents().notes) {
        previews.emplace(n.path.filename, n.preview);
        colors.emplace(n.path.filename, n.color);
    }
    EXPECT_EQ(colors.at(QStringLiteral("Red.md")), NoteColor::red);
    EXPECT_EQ(colors.at(QStringLiteral("Nine.md")), NoteColor::none);
    EXPECT_TRUE(previews.at(QStringLiteral("Long.md")).isText());
    EXPECT_EQ(previews.at(QStringLiteral("Broken.md")), NotePreview::unreadable());
    EXPECT_EQ(previews.at(QStringLiteral("Red.md")), NotePreview::text(QStringLiteral("Red words")));
}

// Each note's preview is its own, whatever the notes read before it on the same thread
// held: longer ones, or ones whose read failed.
TEST_F(ProjectFolderReadingTest, EachNoteShowsOnlyItsOwnFirstBytesAndAFailedReadShowsUnreadable)
{
    constexpr int count = 150;
    // Lengths jump from note to note so that a reused buffer would show. Note 7 gets 3000 letters
    // because 7 % 7 is 0, while note 8 gets only 8 % 5 = 3; bytes left over from 7 would spoil the
    // preview of 8.
    const auto wordsOf = [](int i) {
        return QStringLiteral("Words of note %1 ").arg(i) + QString(i % 7 == 0 ? 3000 : i % 5, u'w');
    };
    for (int i = 0; i < count; ++i)
        write(QStringLiteral("Note %1.md").arg(i), wordsOf(i).toUtf8());
    // Takes the number out of the file name: "Note 14.md" loses its first 5 characters and its
    // last 3, which leaves 14, and 14 % 11 is 3, so that read fails. The failing notes are 3, 14,
    // 25 and so on up to 146, spread among the readable ones.
    const auto fails = [](const QString& name) { return name.mid(5).chopped(3).toInt() % 11 == 3; };
    auto project = open();
    // The hook returns an errno value to make a step fail, or 0 to let it go on. Only the read
    // step is hit, so the failing notes are still listed and must appear with an unreadable
    // preview.
    project->setFileFaults([&](FileStep step, const RootedPath& path) {
        return step == FileStep::read && fails(path.description()) ? EIO : 0;
    });
    const auto events = firstRead(*project);
    const auto rootRead = std::find_if(events.begin(), events.end(), folderRead(FolderPath::root()));
    ASSERT_NE(rootRead, events.end());
    ASSERT_EQ(rootRead->contents().notes.size(), std::size_t(count));
    for (const NoteEntry& n : rootRead->contents().notes) {
        const int number = n.path.title().mid(5).toInt();
        // The expected text goes through the same excerpt function with the note's title, so this
        // checks that the right bytes reached the right note, not how an excerpt is cut.
        const NotePreview expected = fails(n.path.filename) ? NotePreview::unreadable()
                                                            : NotePreview::text(NoteExcerpt::fromText(wordsOf(number), n.path.title()));
        EXPECT_EQ(n.preview, expected) << n.path.filename.toStdString();
    }
}

// A large folder is read in pieces by several threads; what it shows is what one reader
// would show, in the listing's order.
TEST_F(ProjectFolderReadingTest, ALargeFolderShowsEachNoteWithItsOwnPreview)
{
    constexpr int count = 700;
    for (int i = 0; i < count; ++i)
        write(QStringLiteral("Note %1.md").arg(i), "Words of note " + QByteArray::number(i));
    for (int i = 0; i < 20; ++i) {
        write(QStringLiteral("Picture %1.png").arg(i), "not really");
        write(QStringLiteral("Folder %1/x.md").arg(i), "X");
    }
    // Two spellings of one name, which the file system must keep as two files. They put a left-out
    // name into a folder that is read in pieces.
    write(QStringLiteral("Cafe\u0301.md"), "decomposed");
    write(QStringLiteral("Caf\u00e9.md"), "composed");
    auto project = open();
    const auto events = firstRead(*project);
    const auto rootRead = std::find_if(events.begin(), events.end(), folderRead(FolderPath::root()));
    ASSERT_NE(rootRead, events.end());
    const FolderContents& contents = rootRead->contents();
    EXPECT_EQ(contents.folders.size(), 20);
    EXPECT_EQ(contents.images.size(), 20u);
    EXPECT_EQ(contents.leftOut, QStringList{QStringLiteral("Cafe\u0301.md")});
    // The 700 numbered notes and the composed Café.md; the decomposed twin is in leftOut and not
    // counted here.
    ASSERT_EQ(contents.notes.size(), std::size_t(count) + 1);
    for (const NoteEntry& n : contents.notes) {
        if (n.path.filename == QStringLiteral("Caf\u00e9.md")) {
            EXPECT_EQ(n.preview, NotePreview::text(QStringLiteral("composed")));
            continue;
        }
        // The title has no extension, so "Note 12" gives "12", the number that was written into
        // that note's text.
        const QString number = n.path.title().mid(5);
        EXPECT_EQ(n.preview, NotePreview::text(QStringLiteral("Words of note ") + number)) << n.path.filename.toStdString();
    }

    // The order is the listing's, as a plain listing of the folder gives it.
    auto folder = RootedFolder::open(root);
    ASSERT_TRUE(folder);
    // An empty path stands for the root folder itself.
    const auto listed = (*folder)->entries(RootedPath(QStringList{}));
    ASSERT_TRUE(listed);
    QStringList listedNotes;
    // Keeps just the names that should be shown as notes: pictures and folders have no .md ending,
    // and the decomposed twin was left out.
    for (const FolderEntry& entry : *listed)
        if (entry.name.endsWith(QStringLiteral(".md")) && entry.name != QStringLiteral("Cafe\u0301.md"))
            listedNotes.append(entry.name);
    QStringList shownNotes;
    for (const NoteEntry& n : contents.notes)
        shownNotes.append(n.path.filename);
    // Compared without sorting, since the order itself is under test. Nothing is written between
    // the two listings, so both should meet the directory in the same order.
    EXPECT_EQ(shownNotes, listedNotes);
}

// A folder of many notes gives its notes as they are read, before its listing, so the
// list shows rows while the rest is still read: each note once, none left out for its
// twin, and the state they make with the listing is the state of the listing alone.
TEST_F(ProjectFolderReadingTest, ALargeFolderGivesItsNotesAsTheyAreRead)
{
    constexpr int count = 1500;
    for (int i = 0; i < count; ++i)
        write(QStringLiteral("Note %1.md").arg(i), "Words of note " + QByteArray::number(i));
    write(QStringLiteral("Caf\u00e9.md"), "composed");
    write(QStringLiteral("Cafe\u0301.md"), "decomposed, left out");
    write(QStringLiteral("Re\u0301sume\u0301.md"), "decomposed alone");
    write(QStringLiteral("Sub/x.md"), "X");
    auto project = open();
    const auto events = firstRead(*project);
    const auto rootRead = std::find_if(events.begin(), events.end(), folderRead(FolderPath::root()));
    ASSERT_NE(rootRead, events.end());
    // Marks a listing whose notes were also given in events of their own. The listing still holds
    // the full set of notes, as the count further down shows.
    EXPECT_TRUE(rootRead->notesApart());

    std::set<QString> early;
    // Up to the root's listing nothing but single notes may arrive, and insert() reports a name
    // that comes a second time.
    for (auto e = events.begin(); e != rootRead; ++e) {
        ASSERT_EQ(e->kind(), LibraryEvent::Kind::noteRead);
        const NoteEntry& entry = e->entry();
        EXPECT_TRUE(early.insert(entry.path.filename).second) << entry.path.filename.toStdString();
        if (entry.path.filename.startsWith(u"Note ")) {
            EXPECT_EQ(entry.preview, NotePreview::text(QStringLiteral("Words of note ") + entry.path.title().mid(5)));
        }
    }
    // The 1500 numbered notes and Café.md make 1501. The listing holds 1502, because Résumé.md,
    // whose name is decomposed on disk, is shown there although it did not come early.
    EXPECT_EQ(early.size(), std::size_t(count) + 1);
    EXPECT_TRUE(early.contains(QStringLiteral("Caf\u00e9.md")));
    EXPECT_EQ(rootRead->contents().notes.size(), std::size_t(count) + 2);

    // Applies the events as they came, the early notes first and the listing after them.
    LibraryState streamed = LibraryState::initial();
    for (const LibraryEvent& e : events)
        streamed.apply(e);
    // The same listing with its notes, read at once.
    LibraryState whole = LibraryState::initial();
    // Builds each folderRead event anew from its folder and contents, so it no longer says that
    // its notes came apart, and drops the single notes. If both states are equal, the early notes
    // added nothing that the listing does not hold.
    for (const LibraryEvent& e : events)
        if (e.kind() == LibraryEvent::Kind::folderRead)
            whole.apply(LibraryEvent::folderRead(e.folder(), e.contents()));
        else if (e.kind() != LibraryEvent::Kind::noteRead)
            whole.apply(e);
    EXPECT_TRUE(streamed == whole);
    // The 1502 notes of the root and the one in Sub.
    EXPECT_EQ(streamed.notes().size(), std::size_t(count) + 3);
}

TEST_F(ProjectFolderReadingTest, AnEmptyProjectIsTwoParts)
{
    AppLog::RecordingSink log;
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    // Uses seen and not flat(), because the grouping into batches is what is checked here. The
    // last part carries the trash and the loaded event together.
    ASSERT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen[0], LibraryEvent::batch({LibraryEvent::folderRead(FolderPath::root(), {})}));
    EXPECT_EQ(listener.seen[1], LibraryEvent::batch({LibraryEvent::trashRead({}), LibraryEvent::loaded()}));
    const auto lines = log.messages(AppLog::Category::app);
    ASSERT_EQ(lines.size(), 1u);
    // The root counts as a folder, hence 1 for an empty project. Only the start of the line is
    // compared, as a measured time follows.
    EXPECT_TRUE(lines[0].startsWith(u"folder read: 1 folders, 0 notes, 2 parts, first in ")) << lines[0].toStdString();
}

TEST_F(ProjectFolderReadingTest, TwoSpellingsOfOneNameAreOneNoteAndTheComposedOneIsShown)
{
    const QString composed = QStringLiteral("Caf\u00e9.md");
    const QString decomposed = QStringLiteral("Cafe\u0301.md");
    write(composed, "composed");
    write(decomposed, "decomposed");
    AppLog::RecordingSink log;
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    const auto events = listener.flat();
    const auto rootRead = std::find_if(events.begin(), events.end(), folderRead(FolderPath::root()));
    ASSERT_NE(rootRead, events.end());
    ASSERT_EQ(rootRead->contents().notes.size(), 1u);
    // Both names look the same on screen, so the UTF-16 units are compared to tell é as one
    // character from e followed by an accent.
    EXPECT_EQ(rootRead->contents().notes.front().path.filename.toStdU16String(), composed.toStdU16String());
    // The one left out is named, so the list can tell the user.
    ASSERT_EQ(rootRead->contents().leftOut.size(), 1);
    EXPECT_EQ(rootRead->contents().leftOut.front().toStdU16String(), decomposed.toStdU16String());
    const auto lines = log.messages(AppLog::Category::app);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u"normalization"); }), 1);

    // A change of the spelling left out reads the folder again, the one shown still shown;
    // when the shown one goes, the other takes its place rather than the note going, and
    // nothing is left out any more.
    const auto rootShows = [&](const QString& name, qsizetype leftOut) {
        // name and leftOut are captured by value because they are parameters of the outer lambda
        // and are gone when the returned test is called.
        return [&, name, leftOut](const LibraryEvent& e) {
            if (e.kind() != LibraryEvent::Kind::folderRead || !e.folder().isRoot())
                return false;
            const auto& notes = e.contents().notes;
            return notes.size() == 1 && notes.front().path.filename.toStdU16String() == name.toStdU16String() &&
                   e.contents().leftOut.size() == leftOut;
        };
    };
    // The first read already satisfies rootShows(composed, 1). Without clearing, the wait below
    // would succeed at once and prove nothing.
    listener.clear();
    write(decomposed, " more", QIODevice::Append);
    EXPECT_TRUE(listener.waitFor(rootShows(composed, 1)));
    listener.clear();
    ASSERT_TRUE(QFile::remove(at(composed)));
    EXPECT_TRUE(listener.waitFor(rootShows(decomposed, 0)));
    // Looks at the events since the last clear, that is, those that followed the removal.
    EXPECT_FALSE(listener.saw([](const LibraryEvent& e) { return e.kind() == LibraryEvent::Kind::noteGone; }));
}

// Names are twins when their composed forms are one, whatever script they are in: names
// all composed already never are, and a name may compose to one in plain letters.
TEST_F(ProjectFolderReadingTest, OnlyNamesOfOneComposedFormAreTwins)
{
    // Near misses that must all stay: é against plain e, ß, and a name in another script. Each is
    // in composed form already, so no two of them can meet.
    const QStringList composed{QStringLiteral("Caf\u00e9.md"), QStringLiteral("\u65e5\u8a18.md"),
                               QStringLiteral("Cafe.md"), QStringLiteral("Stra\u00dfe.md")};
    for (const QString& name : composed) {
        write(name, "x");
        write(QStringLiteral("Kelvin/") + name, "x");
    }
    write(QStringLiteral("Kelvin/K.md"), "plain");
    // The Kelvin sign U+212A composes to the plain letter K, so this file is a twin of K.md
    // although neither name has an accent. K.md is already composed and is the one shown.
    write(QStringLiteral("Kelvin/\u212a.md"), "sign");
    auto project = open();
    const auto events = firstRead(*project);
    const struct {
        FolderPath folder;
        QStringList shown;
        QStringList leftOut;
    } cases[] = {
        {FolderPath::root(), composed, {}},
        {folder({"Kelvin"}), composed + QStringList{QStringLiteral("K.md")}, {QStringLiteral("\u212a.md")}},
    };
    for (const auto& c : cases) {
        const auto read = std::find_if(events.begin(), events.end(), folderRead(c.folder));
        ASSERT_NE(read, events.end()) << c.folder.description().toStdString();
        QStringList shown;
        for (const NoteEntry& n : read->contents().notes)
            shown.append(n.path.filename);
        shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.folder.description().toStdString();
        EXPECT_EQ(read->contents().leftOut, c.leftOut) << c.folder.description().toStdString();
    }
}

}  // namespace projectFolderReadingTest
}  // namespace pennwick
