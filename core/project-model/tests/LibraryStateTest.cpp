/*
 * Runs LibraryState through events and checks what apply reports, what the state then holds and
 * what its queries answer. Most tests build a state with stateAfter, apply further events and
 * compare either the one-line text from snapshot or whole states and entries. That text shows
 * paths and the phase but neither dates nor previews, so where those matter the tests look entries
 * up or rely on the result of apply. The tests share only helpers and constants, so none depends
 * on another having run.
 */
#include "core/project-model/LibraryState.h"
#include "testing/QtPrinters.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace pennwick;
using namespace pennwick::fixtures;

namespace {

// The words returned here are part of the expected texts in the tables below, so changing one
// means changing the rows that end in it.
std::string phaseText(const LibraryState::Phase& phase)
{
    // The failed case comes last and has no break: a failure value without a case of its own
    // leaves the inner switch and reaches the "?" below. A case added after it would be fallen
    // into instead.
    switch (phase.kind()) {
    case LibraryState::Phase::Kind::loading:
        return "loading";
    case LibraryState::Phase::Kind::ready:
        return "ready";
    case LibraryState::Phase::Kind::failed:
        // The failure is dereferenced only under Kind::failed; the other two kinds return before
        // anything asks for it.
        switch (*phase.failure()) {
        case LibraryFailure::accessLost:
            return "failed(accessLost)";
        case LibraryFailure::missing:
            return "failed(missing)";
        case LibraryFailure::unreadable:
            return "failed(unreadable)";
        }
    }
    // Reached only by a value that none of the cases names, so that every path still returns a
    // string.
    return "?";
}

// Joins the described items into one line separated by spaces. The describe function has to return
// a QString, since its result is converted with toStdString.
template <typename Set, typename Describe>
std::string listed(const Set& set, Describe describe)
{
    // The ordered set makes the text independent of the order in which the container is walked. It
    // sorts by bytes, so capitals come first ("Attachments b"), and it merges items whose
    // descriptions are equal.
    std::set<std::string> names;
    for (const auto& item : set)
        names.insert(describe(item).toStdString());
    std::string out;
    // The root describes itself with an empty string, which is written as "/". This also keeps the
    // separator right: for the names "" and "a" the first step leaves "/", so the second sees a
    // line that is not empty and gives "/ a".
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + (n.empty() ? std::string("/") : n);
    return out;
}

// Everything the state knows, in one line that reads well in a failure message.
std::string snapshot(const LibraryState& s)
{
    // Notes are walked as pairs, of which only the key is described. Two states that differ in a
    // note's date or preview alone therefore give the same text.
    return "folders: " + listed(s.folders(), [](const FolderPath& f) { return f.description(); }) +
           " | notes: " + listed(s.notes(), [](const auto& n) { return n.first.description(); }) +
           " | images: " + listed(s.images(), [](const ImageFile& i) { return i.description(); }) +
           " | unreadable: " + listed(s.unreadable(), [](const FolderPath& f) { return f.description(); }) +
           " | tree: " + treeText(s.tree()) + " | " + phaseText(s.phase());
}

// One row of the rule table: the events that build the starting state, the event under test, and
// what is expected of it.
struct Case {
    const char* name;
    std::vector<LibraryEvent> before;
    LibraryEvent event;
    // What the first apply has to return. For "a later date" and "another preview" this is the one
    // sign of the change in the row, because the text is the same before and after.
    bool changes;
    // Compared letter by letter, so an empty list leaves two spaces before the next bar, as in
    // "notes:  |".
    std::string after;
};

// Serves both as the text of a fresh state and as the expected result of events that must leave
// such a state alone.
const std::string initial = "folders: / | notes:  | images:  | unreadable:  | tree:  | loading";

}  // namespace

// A fresh state already holds the root as a folder, yet its tree is empty: the tree lists what
// lies below the root, not the root itself.
TEST(LibraryState, InitialStateHasOnlyTheRoot)
{
    const LibraryState s = LibraryState::initial();
    EXPECT_EQ(snapshot(s), initial);
    EXPECT_TRUE(s.tree().empty());
    EXPECT_EQ(s, LibraryState::initial());
}

// A path with a part that starts with a dot, at any level, is refused, and so is a file of the
// wrong kind: apply returns false and the state stays as it was. Inside a listing the same names
// are skipped one by one while the rest is taken, so ".n.md", "readme.txt" and "n.md" leave just
// n.md.
TEST(LibraryState, AppliesEachRuleOnceAndAgainWithoutChange)
{
    // Naming a/b also brings its parent a into the state. A listing replaces what its folder held:
    // listing "a" without "b" takes away a/b with its note, its image and the unreadable mark on
    // a/b/c, and keeps a/n.md. An Attachments folder, in whichever case it is written, stays among
    // the folders but is left out of the tree, with its subfolders, until a note lies in or below
    // it. For p/attachments/x/n.md the tree becomes p(attachments(x)), and it closes again when
    // the last such note goes.
    const Case cases[] = {
        {"a note read", {}, LibraryEvent::noteRead(note("a/x.md")), true,
         "folders: / a | notes: a/x.md | images:  | unreadable:  | tree: a | loading"},
        {"the same note read again", {LibraryEvent::noteRead(note("a/x.md"))}, LibraryEvent::noteRead(note("a/x.md")),
         false, "folders: / a | notes: a/x.md | images:  | unreadable:  | tree: a | loading"},
        {"a later date", {LibraryEvent::noteRead(note("x.md", 1))}, LibraryEvent::noteRead(note("x.md", 2)), true,
         "folders: / | notes: x.md | images:  | unreadable:  | tree:  | loading"},
        {"another preview", {LibraryEvent::noteRead(note("x.md", 1, "a"))}, LibraryEvent::noteRead(note("x.md", 1, "b")),
         true, "folders: / | notes: x.md | images:  | unreadable:  | tree:  | loading"},
        {"upper-case extension", {}, LibraryEvent::noteRead(note("Plan.MD")), true,
         "folders: / | notes: Plan.MD | images:  | unreadable:  | tree:  | loading"},
        {"long extension", {}, LibraryEvent::noteRead(note("x.markdown")), true,
         "folders: / | notes: x.markdown | images:  | unreadable:  | tree:  | loading"},
        {"a note in a hidden folder", {}, LibraryEvent::noteRead(note(".hidden/sub/n.md")), false, initial},
        {"a note in the trash", {}, LibraryEvent::noteRead(note(".trash/n.md")), false, initial},
        {"a hidden note", {}, LibraryEvent::noteRead(note(".notes.md")), false, initial},
        {"a text file", {}, LibraryEvent::noteRead(note("readme.txt")), false, initial},
        {"a note gone", {LibraryEvent::noteRead(note("a/x.md"))}, LibraryEvent::noteGone(notePath("a/x.md")), true,
         "folders: / a | notes:  | images:  | unreadable:  | tree: a | loading"},
        {"an unknown note gone", {}, LibraryEvent::noteGone(notePath("x.md")), false, initial},

        {"an image read", {}, LibraryEvent::imageRead(image("a/P.JPG")), true,
         "folders: / a | notes:  | images: a/P.JPG | unreadable:  | tree: a | loading"},
        {"a hidden image", {}, LibraryEvent::imageRead(image(".p.png")), false, initial},
        {"an image in a hidden folder", {}, LibraryEvent::imageRead(image(".git/p.png")), false, initial},
        {"not an image", {}, LibraryEvent::imageRead(image("p.txt")), false, initial},
        {"an image gone", {LibraryEvent::imageRead(image("p.png"))}, LibraryEvent::imageGone(image("p.png")), true,
         initial},

        {"a listing of a new nested folder", {}, listing("a/b", {}), true,
         "folders: / a a/b | notes:  | images:  | unreadable:  | tree: a(b) | loading"},
        {"a listing of what is known",
         {listing("", {"a"}, {note("r.md")}), listing("a", {}, {note("a/n.md")}, {image("a/p.png")})},
         listing("a", {}, {note("a/n.md")}, {image("a/p.png")}), false,
         "folders: / a | notes: a/n.md r.md | images: a/p.png | unreadable:  | tree: a | loading"},
        {"a listing without a subfolder",
         {listing("", {"a"}), listing("a", {"b"}, {note("a/n.md")}),
          listing("a/b", {"c"}, {note("a/b/m.md")}, {image("a/b/p.png")}),
          LibraryEvent::folderUnreadable(folder("a/b/c"))},
         listing("a", {}, {note("a/n.md")}), true,
         "folders: / a | notes: a/n.md | images:  | unreadable:  | tree: a | loading"},
        {"a listing drops what is gone",
         {listing("", {}, {note("x.md"), note("y.md")}, {image("p.png"), image("q.png")})},
         listing("", {}, {note("y.md")}, {image("q.png")}), true,
         "folders: / | notes: y.md | images: q.png | unreadable:  | tree:  | loading"},
        {"hidden names and other files in a listing", {},
         listing("", {".trash", ".git", "x"}, {note(".n.md"), note("readme.txt"), note("n.md")},
                 {image(".p.png"), image("p.gif")}),
         true, "folders: / x | notes: n.md | images: p.gif | unreadable:  | tree: x | loading"},
        {"a listing of a hidden folder", {}, listing(".git", {"objects"}, {note(".git/n.md")}), false, initial},
        {"a listing of the trash", {}, listing(".trash/a", {}, {note(".trash/a/n.md")}), false, initial},
        {"a listing naming a note of another folder", {},
         listing("", {}, {note(".trash/n.md"), note("b/n.md"), note("n.md")}, {image(".git/p.png")}), true,
         "folders: / | notes: n.md | images:  | unreadable:  | tree:  | loading"},

        {"a subfolder gone",
         {listing("", {"a"}), listing("a", {"b"}, {note("a/n.md")}), LibraryEvent::noteRead(note("a/b/m.md")),
          LibraryEvent::imageRead(image("a/b/p.png"))},
         LibraryEvent::folderGone(folder("a/b")), true,
         "folders: / a | notes: a/n.md | images:  | unreadable:  | tree: a | loading"},
        {"an unknown folder gone", {}, LibraryEvent::folderGone(folder("q")), false, initial},

        {"an image in an empty Attachments folder", {}, LibraryEvent::imageRead(image("Attachments/A1.png")), true,
         "folders: / Attachments | notes:  | images: Attachments/A1.png | unreadable:  | tree:  | loading"},
        {"a note shows the Attachments folder", {LibraryEvent::imageRead(image("Attachments/A1.png"))},
         LibraryEvent::noteRead(note("Attachments/n.md")), true,
         "folders: / Attachments | notes: Attachments/n.md | images: Attachments/A1.png | unreadable:  | tree: "
         "Attachments | loading"},
        {"its last note gone hides it again",
         {LibraryEvent::imageRead(image("Attachments/A1.png")), LibraryEvent::noteRead(note("Attachments/n.md"))},
         LibraryEvent::noteGone(notePath("Attachments/n.md")), true,
         "folders: / Attachments | notes:  | images: Attachments/A1.png | unreadable:  | tree:  | loading"},
        {"a note below attachments shows the way to it", {LibraryEvent::imageRead(image("p/attachments/x/i.png"))},
         LibraryEvent::noteRead(note("p/attachments/x/n.md")), true,
         "folders: / p p/attachments p/attachments/x | notes: p/attachments/x/n.md | images: "
         "p/attachments/x/i.png | unreadable:  | tree: p(attachments(x)) | loading"},
        {"a hidden Attachments folder hides its subfolders", {listing("", {"ATTACHMENTS"}), listing("ATTACHMENTS", {"x"})},
         LibraryEvent::imageRead(image("ATTACHMENTS/x/y/p.png")), true,
         "folders: / ATTACHMENTS ATTACHMENTS/x ATTACHMENTS/x/y | notes:  | images: ATTACHMENTS/x/y/p.png | "
         "unreadable:  | tree:  | loading"},
        {"a note deep inside nested Attachments folders shows them all",
         {listing("", {"Attachments", "b"}), listing("Attachments", {"Attachments"}, {}, {image("Attachments/p.png")})},
         LibraryEvent::noteRead(note("Attachments/Attachments/n.md")), true,
         "folders: / Attachments Attachments/Attachments b | notes: Attachments/Attachments/n.md | images: "
         "Attachments/p.png | unreadable:  | tree: Attachments(Attachments) b | loading"},
        {"a listing that drops the last note below hides the way again",
         {LibraryEvent::noteRead(note("q/Attachments/x/n.md")), LibraryEvent::noteRead(note("q/m.md"))},
         listing("q/Attachments/x", {}), true,
         "folders: / q q/Attachments q/Attachments/x | notes: q/m.md | images:  | unreadable:  | tree: q | loading"},

        {"the root gone", {LibraryEvent::noteRead(note("a.md"))}, LibraryEvent::folderGone(FolderPath::root()), true,
         "folders: / | notes: a.md | images:  | unreadable:  | tree:  | failed(missing)"},
        {"loaded after a failure", {LibraryEvent::folderGone(FolderPath::root())}, LibraryEvent::loaded(), true,
         "folders: / | notes:  | images:  | unreadable:  | tree:  | ready"},
        {"the same failure again", {LibraryEvent::failed(LibraryFailure::accessLost)},
         LibraryEvent::failed(LibraryFailure::accessLost), false,
         "folders: / | notes:  | images:  | unreadable:  | tree:  | failed(accessLost)"},
        {"another failure", {LibraryEvent::failed(LibraryFailure::accessLost)},
         LibraryEvent::failed(LibraryFailure::unreadable), true,
         "folders: / | notes:  | images:  | unreadable:  | tree:  | failed(unreadable)"},
        {"the root unreadable", {}, LibraryEvent::folderUnreadable(FolderPath::root()), true,
         "folders: / | notes:  | images:  | unreadable:  | tree:  | failed(unreadable)"},

        {"a known folder unreadable", {LibraryEvent::noteRead(note("a/n.md"))},
         LibraryEvent::folderUnreadable(folder("a")), true,
         "folders: / a | notes: a/n.md | images:  | unreadable: a | tree: a | loading"},
        {"a new folder unreadable", {}, LibraryEvent::folderUnreadable(folder("q/r")), true,
         "folders: / q q/r | notes:  | images:  | unreadable: q/r | tree: q(r) | loading"},
        {"a listing ends the unreadable mark",
         {LibraryEvent::noteRead(note("a/n.md")), LibraryEvent::folderUnreadable(folder("a"))},
         listing("a", {}, {note("a/n.md")}), true,
         "folders: / a | notes: a/n.md | images:  | unreadable:  | tree: a | loading"},
        {"a hidden folder unreadable", {}, LibraryEvent::folderUnreadable(folder("a/.cache")), false, initial},
        {"a folder in the trash unreadable", {}, LibraryEvent::folderUnreadable(folder(".trash/x")), false, initial},

        {"the trash read", {}, LibraryEvent::trashRead({}), false, initial},
        {"an empty batch", {}, LibraryEvent::batch({}), false, initial},
        {"a batch of a move",
         {LibraryEvent::noteRead(note("a/n.md"))},
         LibraryEvent::batch({LibraryEvent::noteGone(notePath("a/n.md")), LibraryEvent::noteRead(note("b/n.md"))}), true,
         "folders: / a b | notes: b/n.md | images:  | unreadable:  | tree: a b | loading"},
    };
    // Each row builds a state of its own, so rows can be added or moved without touching the
    // others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryState s = stateAfter(c.before);
        // The result has to say whether anything changed. Listing again what is already known
        // returns false, while the same note with date 2 in place of 1 returns true.
        EXPECT_EQ(s.apply(c.event), c.changes);
        // Events about the root move the phase and take nothing away: after the root is gone, a.md
        // is still among the notes and the phase is failed(missing). A later loaded event turns a
        // failed phase into ready.
        EXPECT_EQ(snapshot(s), c.after);
        // Checked before the second apply, so that a disagreement is reported against the first
        // one.
        expectIndexesAgree(s);
        // An event applied twice must settle, batches included. In the move from a/n.md to b/n.md,
        // the second round finds the old note absent and the new one already equal, so neither
        // part counts as a change.
        EXPECT_FALSE(s.apply(c.event)) << "applied a second time";
        // Catches an apply that returns false and alters the state all the same.
        EXPECT_EQ(snapshot(s), c.after);
    }
}

// Both spellings have to lead to one key, otherwise the folder would show one note twice. Within a
// listing the entry named last wins.
TEST(LibraryState, ListingThatNamesANoteTwiceKeepsTheLastAndSettles)
{
    // The same name, or two spellings of one name (composed and decomposed accents).
    const struct {
        const char* what;
        QString first;
        QString last;
    } cases[] = {
        {"the same name", QStringLiteral("n.md"), QStringLiteral("n.md")},
        {"one name spelled two ways", QStringLiteral("caf\u00e9.md"), QStringLiteral("cafe\u0301.md")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryState s = stateAfter({});
        // The two entries carry different dates, 1 and 2, so the test can tell which of them was
        // kept.
        const LibraryEvent read = listing("", {}, {note(c.first, 1), note(c.last, 2)});
        EXPECT_TRUE(s.apply(read));
        EXPECT_EQ(s.notes().size(), 1u);
        // Looked up by the first spelling but expected with the date of the last entry, which
        // shows that the lookup does not depend on the spelling.
        EXPECT_EQ(s.notes().at(notePath(c.first)), note(c.last, 2));
        expectIndexesAgree(s);
        // Comparing the listed entries one by one with the state would fail here: date 1 of the
        // first entry differs from the kept 2, and each reading of an unchanged folder would count
        // as a change.
        EXPECT_FALSE(s.apply(read));
        // Read again with one spelling alone, the folder still holds that one note.
        EXPECT_TRUE(s.apply(listing("", {}, {note(c.first, 3)})));
        EXPECT_EQ(s.notes().size(), 1u);
        // Now the other way round: read under the first spelling with date 3, found under the last
        // one.
        EXPECT_EQ(s.notes().at(notePath(c.last)), note(c.first, 3));
        expectIndexesAgree(s);
    }
}

// The two states hold the same content by different routes: one learns of the folders a and a/b
// from a note's path alone, the other from listings of the root, a and a/b.
TEST(LibraryState, EqualityIgnoresHowTheStateWasReached)
{
    const LibraryState byNotes = stateAfter({LibraryEvent::noteRead(note("a/b/n.md")), LibraryEvent::loaded()});
    const LibraryState byListings =
        stateAfter({listing("", {"a"}), listing("a", {"b"}), listing("a/b", {}, {note("a/b/n.md")}),
                    LibraryEvent::loaded()});
    EXPECT_EQ(byNotes, byListings);
    // The date is the sole difference here, and the phase in the next line, where loaded is left
    // out. Each is enough to make two states unequal.
    EXPECT_NE(byNotes, stateAfter({LibraryEvent::noteRead(note("a/b/n.md", 2)), LibraryEvent::loaded()}));
    EXPECT_NE(byNotes, stateAfter({LibraryEvent::noteRead(note("a/b/n.md"))}));
}

// The order ignores case and compares runs of digits as numbers, so a9 comes before a10 and "Note
// 2" before "note 10". Comparing plain characters would swap both pairs.
TEST(LibraryState, SubfoldersInTheFileManagersOrder)
{
    // The names are given out of order on both levels, so that the expected order can't come from
    // the listing itself.
    const LibraryState s = stateAfter({listing("", {"b", "A", "a10", "a9"}), listing("a9", {"z", "y"})});
    const std::vector<FolderPath> expected{folder("A"), folder("a9"), folder("a10"), folder("b")};
    EXPECT_EQ(s.subfolders(FolderPath::root()), expected);
    // In the tree text the subfolders stand in parentheses after their folder, and they are sorted
    // as well: z and y come out as "y z".
    EXPECT_EQ(treeText(s.tree()), "A a9(y z) a10 b");
    // A known folder without subfolders and an unknown folder give the same answer, an empty list.
    // A caller can't tell them apart this way.
    EXPECT_EQ(s.subfolders(folder("a10")), std::vector<FolderPath>{});
    EXPECT_EQ(s.subfolders(folder("unknown")), std::vector<FolderPath>{});

    // Names added one by one land in the same places as names listed at once.
    LibraryState oneByOne = stateAfter({});
    // Marking an unknown folder as unreadable adds it to the state, so each event here inserts a
    // single name among those already present.
    for (const char* name : {"b", "a10", "A", "a9", "Note 2", "note 10"})
        oneByOne.apply(LibraryEvent::folderUnreadable(folder(QString::fromUtf8(name))));
    const LibraryState atOnce = stateAfter({listing("", {"note 10", "A", "b", "Note 2", "a9", "a10"})});
    // The tree text is checked for the listed state only; this comparison is what extends the
    // expected order to the one built name by name.
    EXPECT_EQ(oneByOne.subfolders(FolderPath::root()), atOnce.subfolders(FolderPath::root()));
    EXPECT_EQ(treeText(atOnce.tree()), "A a9 a10 b Note 2 note 10");
}

TEST(LibraryState, NotesOfASelection)
{
    // The dates run against the order of the paths: a/b/z.md would come first by path but has the
    // latest date, 4. A sort by the wrong key would show.
    const LibraryState s = stateAfter({LibraryEvent::noteRead(note("r.md", 3)), LibraryEvent::noteRead(note("a/x.md", 1)),
                                       LibraryEvent::noteRead(note("a/y.md", 2)),
                                       LibraryEvent::noteRead(note("a/b/z.md", 4))});
    const NoteSort byDate{NoteSort::Key::dateEdited, NoteSort::Direction::ascending};
    const auto paths = [](const std::vector<NoteEntry>& entries) {
        QStringList out;
        for (const NoteEntry& e : entries)
            out.append(e.path.description());
        return out;
    };
    // By date 1, 2, 3, 4 this gives a/x.md, a/y.md, r.md, a/b/z.md, across all folders.
    EXPECT_EQ(paths(s.notes(FolderSelection::allNotes(), byDate)),
              (QStringList{"a/x.md", "a/y.md", "r.md", "a/b/z.md"}));
    // A folder selection takes only the notes directly inside the folder, so a/b/z.md is missing.
    // The root follows the same rule and gives r.md alone, not the whole library.
    EXPECT_EQ(paths(s.notes(FolderSelection::folder(folder("a")), byDate)), (QStringList{"a/x.md", "a/y.md"}));
    EXPECT_EQ(paths(s.notes(FolderSelection::folder(FolderPath::root()), byDate)), QStringList{"r.md"});
    // Nothing has been put in the trash here, and the folder "none" is unknown. Both give an empty
    // list rather than an error, and the counts below give 0.
    EXPECT_TRUE(s.notes(FolderSelection::trash()).empty());
    EXPECT_TRUE(s.notes(FolderSelection::folder(folder("none"))).empty());

    // The counts follow the same rules as the lists above: 4 notes in all, 2 directly in a.
    EXPECT_EQ(s.noteCount(FolderSelection::allNotes()), 4);
    EXPECT_EQ(s.noteCount(FolderSelection::folder(folder("a"))), 2);
    EXPECT_EQ(s.noteCount(FolderSelection::folder(folder("none"))), 0);
    EXPECT_EQ(s.noteCount(FolderSelection::trash()), 0);
    EXPECT_EQ(s.notePaths(folder("a/b")), std::unordered_set<NotePath>{notePath("a/b/z.md")});
    EXPECT_TRUE(s.notePaths(folder("none")).empty());
}

// A listing whose notes follow apart gives the folder's table room for them all: no read
// among them grows it.
TEST(LibraryState, NotesThatFollowApartFindRoomMadeForThem)
{
    // Tried for the root and for a subfolder, because the other notes in the state fare
    // differently in the two.
    for (const char* where : {"", "a"}) {
        SCOPED_TRACE(where);
        // Paths in the root take no prefix. A slash in front would otherwise give "/n0.md" instead
        // of "n0.md".
        const QString prefix = *where ? QString::fromLatin1(where) + u'/' : QString();
        // A note elsewhere (which a listing of the root without its folder takes away), and
        // in "a" one the listing names again, read before it.
        LibraryState s = stateAfter({LibraryEvent::noteRead(note(QStringLiteral("b/elsewhere.md"))),
                                     LibraryEvent::noteRead(note(QStringLiteral("a/n0.md")))});
        FolderContents contents;
        for (int i = 0; i < 5000; ++i)
            contents.notes.push_back(note(prefix + QStringLiteral("n%1.md").arg(i)));
        // Announces the 5000 names; the entries themselves arrive in the loop below, one event
        // each.
        s.apply(LibraryEvent::folderReadNotesApart(folder(where), contents));
        // Zero means not measured yet. The count is taken after the first read, so whatever room
        // the listing made is already in it.
        std::size_t ownBuckets = 0;
        for (const NoteEntry& entry : contents.notes) {
            s.apply(LibraryEvent::noteRead(entry));
            const std::size_t own = s.notesIn().at(folder(where)).bucket_count();
            if (ownBuckets == 0)
                ownBuckets = own;
            // A hash table that grows changes its bucket count, so a constant count means no
            // rehash. The assertion ends the test at the first growth instead of reporting it
            // again for thousands of notes.
            ASSERT_EQ(own, ownBuckets) << entry.path.description().toStdString();
        }
        // With the standard load factor of 1, a table holds 5000 entries without growing only if
        // it has at least 5000 buckets.
        EXPECT_GE(ownBuckets, std::size_t(5000));
        // The root's listing names no subfolders, so a and b go with their notes and 5000 remain.
        // The listing of a leaves b/elsewhere.md alone and names a/n0.md again, which makes 5001.
        EXPECT_EQ(s.noteCount(FolderSelection::allNotes()), *where ? 5001 : 5000);
    }
}

// A folder's reading gives its notes before its listing; the listing, its notes named
// by their reads already, leaves the state a plain listing would. Its first takes the
// notes the folder holds for its own; a later one still takes away those it no longer names.
TEST(LibraryState, ListingAfterItsNotesAgreesWithThePlainListing)
{
    const std::vector<NoteEntry> named{note("a/x.md", 2), note("a/y.md", 3), note("a/z.md", 4)};
    const struct {
        const char* what;
        std::vector<LibraryEvent> before;
        std::vector<NoteEntry> readAhead;  // given by the reading before its listing
    } cases[] = {
        {"a first listing", {listing("", {"a"})}, named},
        {"a first listing whose notes were read once before", {listing("", {"a"}), LibraryEvent::noteRead(named[0])},
         named},
        {"a listing again, a note gone meanwhile",
         {listing("", {"a"}), listing("a", {}, {note("a/gone.md"), named[0]})}, named},
        {"a listing again, a note gone and none read ahead",
         {listing("", {"a"}), listing("a", {}, {note("a/gone.md"), named[0]})}, {}},
    };
    // Builds the same folder along two routes and compares the ends: "apart" takes notes and
    // listing as separate events, "whole" takes a single plain listing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryState apart = stateAfter(c.before);
        for (const NoteEntry& entry : c.readAhead)
            apart.apply(LibraryEvent::noteRead(entry));
        // Only the notes are filled in; the other two lists of the contents stay empty.
        apart.apply(LibraryEvent::folderReadAfterItsNotes(folder("a"), FolderContents{{}, named, {}}));
        // The reads are given again after the listing. In the last row nothing was read ahead, so
        // this is where the full entries arrive.
        for (const NoteEntry& entry : named)
            apart.apply(LibraryEvent::noteRead(entry));
        LibraryState whole = stateAfter(c.before);
        whole.apply(listing("a", {}, named));
        EXPECT_EQ(apart, whole);
        // Exactly the three named notes. In the rows that start with a/gone.md, a listing that
        // failed to remove it would leave 4.
        EXPECT_EQ(apart.noteCount(FolderSelection::folder(folder("a"))), 3);
        expectIndexesAgree(apart);
    }
}

// An empty list of children counts as no children, so two nodes for the same bare folder can't
// differ by how they were built.
TEST(FolderNode, ChildrenAreAbsentRatherThanEmpty)
{
    const FolderNode bare(folder("a"));
    const FolderNode emptied(folder("a"), std::vector<FolderNode>{});
    EXPECT_FALSE(emptied.hasChildren());
    EXPECT_EQ(bare, emptied);
    // Equal nodes need equal hashes, or a hash table could hold both.
    EXPECT_EQ(bare.hash(), emptied.hash());

    const FolderNode parent(folder("a"), std::vector<FolderNode>{FolderNode(folder("a/b"))});
    EXPECT_NE(parent, bare);
    // Equality goes down into the children: the same folder with a/c in place of a/b is another
    // node.
    EXPECT_NE(parent, FolderNode(folder("a"), std::vector<FolderNode>{FolderNode(folder("a/c"))}));
    EXPECT_EQ(parent, FolderNode(folder("a"), std::vector<FolderNode>{FolderNode(folder("a/b"))}));
}
