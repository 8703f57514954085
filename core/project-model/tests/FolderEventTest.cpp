/*
 * Tests how file system events become the work of reading a project folder again. An event's path
 * is first taken relative to the root, then path and signals together decide on one piece of work
 * or none. A batch goes through the same decision event by event and is then shortened, so that
 * work covered by a wider reading is dropped while the order is kept. The paths are plain text and
 * the tests read no folder, so "/u/Notes" need not exist.
 */
#include "core/project-model/FolderEvent.h"
#include "core/project-model/FolderWork.h"
#include "testing/QtPrinters.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::fixtures;

namespace pennwick {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FolderWork, outside the unnamed one below.
void PrintTo(const FolderWork& w, std::ostream* os)
{
    // Indexed by the number of the kind, so the names must follow the order of FolderWork::Kind,
    // and a new kind needs an entry here.
    const char* names[] = {"rescan", "checkNote", "checkImage", "checkFolder", "checkRoot", "readTrash"};
    *os << names[static_cast<int>(w.kind())] << "(" << w.folder().description().toStdString();
    // The file name is asked for only where the kind carries one; other kinds print the folder
    // alone.
    if (w.kind() == FolderWork::Kind::checkNote)
        *os << " " << w.notePath().filename.toStdString();
    if (w.kind() == FolderWork::Kind::checkImage)
        *os << " " << w.image().filename.toStdString();
    *os << ")";
}
}  // namespace pennwick

namespace {

const QString root = QStringLiteral("/u/Notes");

// A file needs no sign of creation or change to be checked, unlike a directory, which counts only
// when it was created, renamed or removed.
constexpr FolderSignals file{.isFile = true};
constexpr FolderSignals directory{.isDirectory = true};
constexpr FolderSignals madeDirectory{.isDirectory = true, .isCreated = true};
constexpr FolderSignals renamedDirectory{.isDirectory = true, .isRenamed = true};
constexpr FolderSignals removedDirectory{.isDirectory = true, .isRemoved = true};
// Names neither a file nor a directory, so the path alone must tell which folder to read again.
constexpr FolderSignals scan{.mustScanSubDirs = true};

FolderEvent event(const char* path, FolderSignals flags) { return FolderEvent{QString::fromUtf8(path), flags}; }

}  // namespace

// Paths are compared component by component and with regard to letter case, so "/u/NotesOld" and
// "/u/notes" both lie outside "/u/Notes". Doubled and trailing slashes make no difference on
// either side. The root itself gives an empty list, which must be kept apart from nullopt for a
// path outside the root.
TEST(FolderChange, RelativePath)
{
    struct Case {
        const char* path;
        const char* root;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"/u/Notes/a/b.md", "/u/Notes", QStringList{"a", "b.md"}},
        {"/u/Notes/a/b.md", "/u/Notes/", QStringList{"a", "b.md"}},
        {"/u/Notes/", "/u/Notes", QStringList{}},
        {"/u/Notes", "/u/Notes/", QStringList{}},
        {"/u/Notes//a//", "/u/Notes", QStringList{"a"}},
        {"/u/NotesOld/x.md", "/u/Notes", std::nullopt},
        {"/u/notes/x.md", "/u/Notes", std::nullopt},
        {"/u", "/u/Notes", std::nullopt},
        {"/a/b", "/", QStringList{"a", "b"}},
        {"/", "/", QStringList{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderChange::relativePath(QString::fromUtf8(c.path), QString::fromUtf8(c.root)), c.expected)
            << c.path << " in " << c.root;
}

// Notes and images are told by their extension in any letter case, and other files give no work.
// Symbolic links are passed over, and so is whatever lies under a name that starts with a dot. The
// exception is ".trash", in exactly these letters: a note or a created or removed folder in it
// means reading the trash, an image there means nothing, and hidden names inside it are still
// skipped.
TEST(FolderChange, WorkForOneEvent)
{
    struct Case {
        FolderEvent event;
        std::optional<FolderWork> expected;
    };
    // Signals that events were lost or that the root changed lead to checkRoot, and a dropped
    // event does so even with a path outside the project. A request to scan a file reads its
    // parent folder again: for "a/b.md" that is "a". A scan of "/u" lies above the root and checks
    // it, while one of "/v" does not concern the project.
    const Case cases[] = {
        {event("/u/Notes/a/b.md", file), FolderWork::checkNote(notePath("a/b.md"))},
        {event("/u/Notes/b.markdown", file), FolderWork::checkNote(notePath("b.markdown"))},
        {event("/u/Notes/a/Pic.JPG", file), FolderWork::checkImage(image("a/Pic.JPG"))},
        {event("/u/Notes/a/notes.txt", file), std::nullopt},
        {event("/u/Notes/a/.DS_Store", file), std::nullopt},
        {event("/u/Notes/a/.n.md", file), std::nullopt},
        {event("/u/Notes/.git/config", file), std::nullopt},
        {event("/u/Notes/.git/x.md", file), std::nullopt},
        {event("/u/Notes/a/.cache/x.md", file), std::nullopt},
        {event("/u/Notes", file), std::nullopt},
        {event("/u/NotesOld/x.md", file), std::nullopt},
        {event("/u/Notes/a/b.md", {.isFile = true, .isSymlink = true}), std::nullopt},

        {event("/u/Notes", renamedDirectory), FolderWork::checkRoot()},
        {event("/u/Notes", directory), std::nullopt},
        {event("/u/Notes/a", madeDirectory), FolderWork::checkFolder(folder("a"))},
        {event("/u/Notes/a/b", removedDirectory), FolderWork::checkFolder(folder("a/b"))},
        {event("/u/Notes/a", {.isDirectory = true, .isSymlink = true, .isCreated = true}), std::nullopt},
        {event("/u/Notes/a", directory), std::nullopt},
        {event("/u/Notes/a", {.isCreated = true}), std::nullopt},
        {event("/u/Notes/.git", madeDirectory), std::nullopt},

        {event("/u/Notes/a/b.md", {.isFile = true, .mustScanSubDirs = true}), FolderWork::rescan(folder("a"))},
        {event("/u/Notes/a", scan), FolderWork::rescan(folder("a"))},
        {event("/u/Notes", scan), FolderWork::rescan(FolderPath::root())},
        {event("/u/Notes/.git", scan), std::nullopt},
        {event("/u", scan), FolderWork::checkRoot()},
        {event("/v", scan), std::nullopt},
        {event("/v", {.kernelDropped = true}), FolderWork::checkRoot()},
        {event("/u/Notes/a", {.userDropped = true}), FolderWork::checkRoot()},
        {event("/u/Notes", {.rootChanged = true}), FolderWork::checkRoot()},

        {event("/u/Notes/.trash/a/n.md", file), FolderWork::readTrash()},
        {event("/u/Notes/.trash/a/p.png", file), std::nullopt},
        {event("/u/Notes/.trash/.x/n.md", file), std::nullopt},
        {event("/u/Notes/.trash/a", madeDirectory), FolderWork::readTrash()},
        {event("/u/Notes/.trash/a", directory), std::nullopt},
        {event("/u/Notes/.trash", removedDirectory), FolderWork::readTrash()},
        {event("/u/Notes/.trash", scan), FolderWork::readTrash()},
        {event("/u/Notes/.trash/a", {.isDirectory = true, .isSymlink = true, .isCreated = true}), std::nullopt},
        {event("/u/Notes/.Trash/a/n.md", file), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderChange::workForEvent(c.event, root), c.expected) << c.event.path.toStdString();

    // A root written with a trailing slash must give the same work.
    EXPECT_EQ(FolderChange::workForEvent(event("/u/Notes/a/b.md", file), u"/u/Notes/"),
              FolderWork::checkNote(notePath("a/b.md")));
}

// Work is dropped when a wider piece in the same batch covers it, even if the wider one comes
// later. In the first case, the scan of "a" makes the earlier checks of "a/x.md" and "a/b"
// needless, and the two equal events for "c/y.md" become one check: five events, two pieces of
// work.
TEST(FolderChange, WorkForABatchIsShortAndInOrder)
{
    struct Case {
        const char* name;
        std::vector<FolderEvent> events;
        std::vector<FolderWork> expected;
    };
    // Absorbing goes by folder and not by the start of the text: a check of "a" covers "a/b/p.png"
    // but leaves "ab/p.png". For the same folder a re-read wins over a check, while a check of a
    // folder wins over a re-read below it. A lost event replaces the whole batch with checkRoot.
    // The trash is work of its own, which a re-read of the root adds and does not absorb; it
    // appears once, at the place where it was first needed.
    const Case cases[] = {
        {"a re-read folder absorbs what lies in it",
         {event("/u/Notes/a/x.md", file), event("/u/Notes/a/b", madeDirectory), event("/u/Notes/a", scan),
          event("/u/Notes/c/y.md", file), event("/u/Notes/c/y.md", file)},
         {FolderWork::rescan(folder("a")), FolderWork::checkNote(notePath("c/y.md"))}},
        {"a checked folder absorbs the folders below it",
         {event("/u/Notes/a", madeDirectory), event("/u/Notes/a/b", madeDirectory), event("/u/Notes/a/b/p.png", file),
          event("/u/Notes/ab/p.png", file)},
         {FolderWork::checkFolder(folder("a")), FolderWork::checkImage(image("ab/p.png"))}},
        {"a checked folder that is also re-read goes",
         {event("/u/Notes/a", madeDirectory), event("/u/Notes/a", scan)}, {FolderWork::rescan(folder("a"))}},
        {"a re-read below a checked folder goes",
         {event("/u/Notes/a/b", scan), event("/u/Notes/a", removedDirectory)}, {FolderWork::checkFolder(folder("a"))}},
        {"a lost event reads the whole project",
         {event("/u/Notes/a/x.md", file), event("/u/Notes", {.kernelDropped = true}), event("/u/Notes/b", scan)},
         {FolderWork::checkRoot()}},
        {"a re-read of the root reads the trash too", {event("/u/Notes", scan)},
         {FolderWork::rescan(FolderPath::root()), FolderWork::readTrash()}},
        {"the trash read once, where it came first",
         {event("/u/Notes/.trash/n.md", file), event("/u/Notes", scan), event("/u/Notes/.trash/m.md", file)},
         {FolderWork::readTrash(), FolderWork::rescan(FolderPath::root())}},
        {"the trash is not absorbed by the root's re-read",
         {event("/u/Notes", scan), event("/u/Notes/.trash/n.md", file)},
         {FolderWork::rescan(FolderPath::root()), FolderWork::readTrash()}},
        {"nothing worth reading", {event("/u/Notes/.git/index", file), event("/v/x.md", file)}, {}},
    };
    // The vectors are compared in order, so work that is right but out of place fails as well.
    for (const Case& c : cases)
        EXPECT_EQ(FolderChange::work(c.events, root), c.expected) << c.name;
}

// Two pieces of work are equal when both their kind and their path are, so the same path checked
// as a note and as an image stays two pieces.
TEST(FolderWork, EqualityAndHashFollowCaseAndPayload)
{
    const FolderWork note = FolderWork::checkNote(notePath("a/n.md"));
    // The same visible name in two spellings: one code point for the accented letter here, a plain
    // "e" with a combining accent below. They must be equal and hash alike, or one folder could be
    // read twice.
    const FolderWork composed = FolderWork::checkNote(notePath(QStringLiteral("caf\u00e9/n.md")));
    const FolderWork decomposed = FolderWork::checkNote(notePath(QStringLiteral("cafe\u0301/n.md")));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());
    EXPECT_NE(note, FolderWork::checkImage(image("a/n.md")));
    EXPECT_NE(FolderWork::rescan(folder("a")), FolderWork::checkFolder(folder("a")));
    // Hash containers do not need unequal values to differ in hash; this asks that the kind goes
    // into the hash along with the path.
    EXPECT_NE(FolderWork::rescan(folder("a")).hash(), FolderWork::checkFolder(folder("a")).hash());
    EXPECT_EQ(FolderWork::checkRoot(), FolderWork::checkRoot());
}
