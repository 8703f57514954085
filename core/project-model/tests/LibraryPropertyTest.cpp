// Random changes to a small simulated disk, each reported the way the project folder
// reports it, sometimes late, sometimes twice. Whatever the order, the state must
// settle: every event applied a second time changes nothing, the indexes and the tree
// always agree with what the state knows, and a fresh read of the disk gives the same
// state as all the events before it.

#include "core/project-model/FolderOverview.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteFile.h"
#include "testing/QtPrinters.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace pennwick;
using namespace pennwick::fixtures;

namespace {

const QStringList folderNames{"a", "b", "B", "c9", "c10", "Attachments", "attachments", ".git", ".trash"};
const QStringList noteNames{"n.md", "Plan.MD", "x.markdown", ".hidden.md", "readme.txt"};
const QStringList imageNames{"p.png", "Q.JPG", ".i.png", "p.svg"};

QString joined(const QString& folder, const QString& name) { return folder.isEmpty() ? name : folder + u'/' + name; }
QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}
bool isBelow(const QString& path, const QString& folder) { return path.startsWith(folder + u'/'); }

class Disk {
public:
    explicit Disk(std::uint32_t seed) : random_(seed) {}

    // One change on disk and the event that reports it.
    LibraryEvent change()
    {
        // Folders are made more often than deleted, so that the tree grows deep and wide.
        switch (pick(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {  // a note written or edited
            const QString path = joined(anyFolder(), noteNames[pick(noteNames.size())]);
            notes_[path] = note(path, ++clock_, QStringLiteral("text %1").arg(pick(3)));
            return LibraryEvent::noteRead(notes_[path]);
        }
        case 5: {  // a note deleted
            if (notes_.empty())
                return rescan(QString());
            const QString path = anyKey(notes_);
            notes_.erase(path);
            return LibraryEvent::noteGone(notePath(path));
        }
        case 6: {  // a note moved: the write's own events
            if (notes_.empty())
                return rescan(QString());
            const QString from = anyKey(notes_);
            const QString to = joined(anyFolder(), notePath(from).filename);
            if (to == from)
                return LibraryEvent::noteRead(notes_[from]);
            NoteEntry entry = notes_[from];
            notes_.erase(from);
            entry.path = notePath(to);
            notes_[to] = entry;
            return LibraryEvent::batch({LibraryEvent::noteGone(notePath(from)), LibraryEvent::noteRead(entry)});
        }
        case 7:
        case 8:
        case 9:
        case 10: {  // a folder made
            const QString parent = anyFolder();
            if (parent.count(u'/') >= 3)
                return rescan(parent);
            const QString path = joined(parent, folderNames[pick(folderNames.size())]);
            folders_.insert(path);
            return pick(2) ? rescan(path) : rescan(parent);
        }
        case 11: {  // a folder deleted with everything in it
            const QString path = anyFolder();
            if (path.isEmpty())
                return LibraryEvent::folderGone(FolderPath::root());
            removeBelow(path);
            return pick(2) ? LibraryEvent::folderGone(folder(path)) : rescan(parentOf(path));
        }
        case 12:
        case 13: {  // an image added
            const QString path = joined(anyFolder(), imageNames[pick(imageNames.size())]);
            images_.insert(path);
            return LibraryEvent::imageRead(image(path));
        }
        case 14: {  // an image deleted
            if (images_.empty())
                return LibraryEvent::imageGone(image(QStringLiteral("p.png")));
            const QString path = anyKey(images_);
            images_.erase(path);
            return LibraryEvent::imageGone(image(path));
        }
        case 15: {  // a folder's permissions changed
            const QString path = anyFolder();
            if (unreadable_.erase(path))
                return rescan(path);
            if (!path.isEmpty())
                unreadable_.insert(path);
            return rescan(path);
        }
        case 16:
        case 17:
            return rescan(anyFolder());
        case 18: {
            const LibraryEvent phases[] = {
                LibraryEvent::loaded(), LibraryEvent::failed(LibraryFailure::accessLost),
                LibraryEvent::failed(LibraryFailure::unreadable), LibraryEvent::folderGone(FolderPath::root()),
                LibraryEvent::folderUnreadable(FolderPath::root()), LibraryEvent::trashRead({}),
                LibraryEvent::batch({})};
            return phases[pick(std::size(phases))];
        }
        default:
            return rescan(QString());
        }
    }

    // Every folder listed, as a full read of the tree sends it.
    LibraryEvent fullRead() { return LibraryEvent::batch({rescan(QString()), LibraryEvent::loaded()}); }
    void makeAllReadable() { unreadable_.clear(); }

    // What the project holds of the disk: no hidden names and no other kinds of file.
    void expectKnownBy(const LibraryState& state) const
    {
        std::set<QString> folders, notes, images;
        for (const QString& f : folders_)
            if (LibraryNames::isShownFolder(folder(f)))
                folders.insert(f);
        for (const auto& [path, entry] : notes_)
            if (folders.contains(parentOf(path)) && NoteFile::isNote(entry.path.filename))
                notes.insert(path);
        for (const QString& path : images_)
            if (folders.contains(parentOf(path)) && NoteFile::isImage(image(path).filename))
                images.insert(path);

        std::set<QString> known, knownNotes, knownImages;
        for (const FolderPath& f : state.folders())
            known.insert(f.description());
        for (const auto& [path, entry] : state.notes()) {
            knownNotes.insert(path.description());
            EXPECT_EQ(entry, notes_.at(path.description()));
        }
        for (const ImageFile& i : state.images())
            knownImages.insert(i.description());
        EXPECT_EQ(known, folders);
        EXPECT_EQ(knownNotes, notes);
        EXPECT_EQ(knownImages, images);
        EXPECT_TRUE(state.unreadable().empty());
    }

private:
    std::size_t pick(qsizetype n) { return std::uniform_int_distribution<std::size_t>(0, std::size_t(n) - 1)(random_); }
    template <typename Container>
    QString anyKey(const Container& c)
    {
        auto it = c.begin();
        std::advance(it, pick(static_cast<qsizetype>(c.size())));
        if constexpr (requires { it->first; })
            return it->first;
        else
            return *it;
    }
    QString anyFolder() { return anyKey(folders_); }

    void removeBelow(const QString& path)
    {
        std::erase_if(folders_, [&](const QString& f) { return f == path || isBelow(f, path); });
        std::erase_if(unreadable_, [&](const QString& f) { return f == path || isBelow(f, path); });
        std::erase_if(notes_, [&](const auto& n) { return isBelow(n.first, path); });
        std::erase_if(images_, [&](const QString& i) { return isBelow(i, path); });
    }

    // The folder and everything below it read again, as one batch.
    LibraryEvent rescan(const QString& top)
    {
        std::vector<LibraryEvent> events;
        if (!folders_.contains(top))
            return LibraryEvent::folderGone(folder(top));
        list(top, events);
        return LibraryEvent::batch(std::move(events));
    }

    void list(const QString& path, std::vector<LibraryEvent>& events)
    {
        if (unreadable_.contains(path)) {
            events.push_back(LibraryEvent::folderUnreadable(folder(path)));
            return;
        }
        FolderContents contents;
        std::vector<QString> children;
        for (const QString& f : folders_)
            if (!f.isEmpty() && parentOf(f) == path) {
                contents.folders.append(f.mid(path.isEmpty() ? 0 : path.size() + 1));
                children.push_back(f);
            }
        for (const auto& [p, entry] : notes_)
            if (parentOf(p) == path)
                contents.notes.push_back(entry);
        for (const QString& i : images_)
            if (parentOf(i) == path)
                contents.images.push_back(image(i));
        events.push_back(LibraryEvent::folderRead(folder(path), std::move(contents)));
        for (const QString& child : children)
            list(child, events);
    }

    std::mt19937 random_;
    std::int64_t clock_ = 0;
    std::set<QString> folders_{QString()};
    std::map<QString, NoteEntry> notes_;
    std::set<QString> images_;
    std::set<QString> unreadable_;
};

// Enough of an event to find it again in a failure message.
std::string described(const LibraryEvent& e)
{
    using Kind = LibraryEvent::Kind;
    switch (e.kind()) {
    case Kind::batch: {
        std::string out = "batch [";
        for (const LibraryEvent& inner : e.events())
            out += " " + described(inner);
        return out + " ]";
    }
    case Kind::noteRead:
        return "noteRead " + e.entry().path.description().toStdString();
    case Kind::noteGone:
        return "noteGone " + e.notePath().description().toStdString();
    case Kind::imageRead:
    case Kind::imageGone:
        return "image " + e.image().description().toStdString();
    case Kind::folderRead:
    case Kind::folderGone:
    case Kind::folderUnreadable:
        return "folder event " + std::to_string(int(e.kind())) + " '" + e.folder().description().toStdString() + "'";
    default:
        return "event " + std::to_string(int(e.kind()));
    }
}

// The event with every folder listing in it given as the window applies a large one: the
// listing with its notes apart, then each of its own notes read in.
LibraryEvent withNotesApart(const LibraryEvent& e)
{
    if (e.kind() == LibraryEvent::Kind::batch) {
        std::vector<LibraryEvent> events;
        for (const LibraryEvent& inner : e.events())
            events.push_back(withNotesApart(inner));
        return LibraryEvent::batch(std::move(events));
    }
    if (e.kind() != LibraryEvent::Kind::folderRead)
        return e;
    std::vector<LibraryEvent> parts{LibraryEvent::folderReadNotesApart(e.folder(), e.contents())};
    for (const NoteEntry& entry : e.contents().notes)
        if (entry.path.folder == e.folder() && NoteFile::isNote(entry.path.filename))
            parts.push_back(LibraryEvent::noteRead(entry));
    return LibraryEvent::batch(std::move(parts));
}

// What followers of the state rely on: every note or image that came or went is named
// among the touched ones.
void expectTouchedCoverTheChange(const LibraryState& before, const LibraryState& after)
{
    const std::vector<NotePath>& notes = after.touchedNotes();
    const std::unordered_set<NotePath> touchedNotes(notes.begin(), notes.end());
    const std::vector<ImageFile>& images = after.touchedImages();
    const std::unordered_set<ImageFile> touchedImages(images.begin(), images.end());
    std::vector<std::string> untouched;
    const auto check = [&](bool changed, bool touched, const QString& what) {
        if (changed && !touched)
            untouched.push_back(what.toStdString());
    };
    for (const auto& [path, entry] : before.notes())
        check(!after.notes().contains(path), touchedNotes.contains(path), path.description());
    for (const auto& [path, entry] : after.notes()) {
        const NoteEntry* was = before.notes().find(path);
        check(!was || !(*was == entry), touchedNotes.contains(path), path.description());
    }
    for (const ImageFile& image : before.images())
        check(!after.images().contains(image), touchedImages.contains(image), image.description());
    for (const ImageFile& image : after.images())
        check(!before.images().contains(image), touchedImages.contains(image), image.description());
    EXPECT_EQ(untouched, std::vector<std::string>{});
}

}  // namespace

TEST(LibraryStateProperties, EventsSettleAndAgreeWithAFreshRead)
{
    Disk disk(20240611);
    LibraryState state = LibraryState::initial(QStringLiteral("en_US"));
    std::vector<LibraryEvent> sent;
    std::mt19937 late(7);
    // Followed by each change, never made anew.
    FolderOverview overview = FolderOverview::from(state);

    for (int step = 1; step <= 3000; ++step) {
        SCOPED_TRACE(step);
        LibraryEvent event = disk.change();
        // Now and then an earlier report arrives again, out of date.
        if (!sent.empty() && late() % 8 == 0)
            event = sent[late() % sent.size()];
        sent.push_back(event);

        const LibraryState before = state;
        const bool changed = state.apply(event);
        // A batch may take something out and put it back; on its own an event reports
        // exactly whether the state now differs.
        if (event.kind() == LibraryEvent::Kind::batch)
            EXPECT_TRUE(changed || state == before);
        else
            EXPECT_EQ(changed, !(state == before));
        expectTouchedCoverTheChange(before, state);
        overview.follow(state);
        EXPECT_EQ(overview, FolderOverview::from(state)) << described(event);
        EXPECT_EQ(overview.counts(), FolderOverview::from(state).counts()) << described(event);

        LibraryState apart = before;
        apart.apply(withNotesApart(event));
        EXPECT_EQ(apart, state) << "with the notes apart: " << described(event);

        EXPECT_FALSE(state.apply(event)) << "the same event a second time: " << described(event);
        EXPECT_FALSE(overview.follow(state));
        expectIndexesAgree(state);

        if (step % 250 == 0) {
            disk.makeAllReadable();
            const LibraryEvent read = disk.fullRead();
            state.apply(read);
            overview.follow(state);
            LibraryState fresh = LibraryState::initial(QStringLiteral("en_US"));
            fresh.apply(read);
            EXPECT_EQ(state, fresh);
            EXPECT_EQ(state.tree(), fresh.tree());
            EXPECT_EQ(state.phase(), LibraryState::Phase::ready());
            disk.expectKnownBy(state);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}
