#include "app/models/project-folder/DiskMoves.h"

#include "app/models/folder-search/NotesRead.h"
#include "app/models/project-folder/PictureCarriage.h"
#include "core/note-session/NoteText.h"
#include "core/organizing/LinkScan.h"
#include "core/text/Text.h"
#include "platform/app-log/AppLog.h"
#include "platform/coordination/FileCoordination.h"

#include <algorithm>
#include <utility>

namespace pennwick {

namespace {

using Pairs = std::vector<std::pair<ProjectItem, ProjectItem>>;

// The folder that holds an item, and its name there.
std::pair<FolderPath, QString> placeOf(const ProjectItem& item)
{
    if (const NotePath* note = item.noteIf())
        return {note->folder, note->filename};
    const FolderPath& folder = *item.folderIf();
    return {folder.parent().value_or(FolderPath::root()), folder.name().value_or(QString())};
}

// Whether another item already holds the target's name, letter case ignored: the file
// system would let "notes.md" sit beside "Notes.md", the project does not.
bool isTaken(const RootedFolder& folder, const ProjectItem& from, const ProjectItem& to)
{
    const auto [target, name] = placeOf(to);
    const auto [source, own] = placeOf(from);
    const auto names = folder.names(DiskWriting::at(target));
    if (!names)
        return false;  // the move itself tells why it cannot be made
    const QStringList taken = names->taken();
    return std::any_of(taken.begin(), taken.end(), [&](const QString& existing) {
        return text::equalIgnoringCase(existing, name) && !(target == source && existing == own);
    });
}

// A note another program saves while its links are rewritten is read again and
// rewritten from what that program wrote; a program that keeps writing it wins.
constexpr int rewriteAttempts = 3;

// Removes the record of the running relocation however the call returns; a program
// stopped midway leaves it for the next opening.
class IntentKept {
public:
    explicit IntentKept(const RelocationRecord* record) : record_(record) {}
    IntentKept(const IntentKept&) = delete;
    IntentKept& operator=(const IntentKept&) = delete;
    ~IntentKept()
    {
        if (record_ && kept_)
            record_->remove();
    }
    void kept() { kept_ = true; }
    // Left for whoever still owes it the rest.
    void handedOn() { kept_ = false; }

private:
    const RelocationRecord* record_;
    bool kept_ = false;
};

// The relocation's notes that move in steps of their own: those an earlier step already
// took to their new places, and whether some still wait for a later step.
struct OtherSteps {
    std::unordered_map<NotePath, NotePath> arrived;
    bool later = false;
};

OtherSteps otherSteps(const DiskWriting& disk, const std::unordered_map<NotePath, NotePath>& noteMoves,
                      const std::unordered_set<NotePath>& thisStep)
{
    OtherSteps others;
    for (const auto& [from, to] : noteMoves) {
        if (thisStep.contains(from) || from == to)
            continue;
        if (disk.isPlainFile(DiskWriting::at(from)))
            others.later = true;
        else if (disk.isPlainFile(DiskWriting::at(to)))
            others.arrived.emplace(from, to);
    }
    return others;
}

// The pictures that may travel along with the moving notes.
std::vector<ImageTransfer> transfersOf(const ImageCarriage& carriage)
{
    std::vector<ImageTransfer> pictures;
    for (const auto& [transfer, users] : carriage.survey.transfers)
        pictures.push_back(transfer);
    return pictures;
}

}  // namespace

Expected<void, WriteFailure> DiskMoves::relocate(const std::unordered_map<ProjectItem, ProjectItem>& moves,
                                                 const std::unordered_map<NotePath, NotePath>& noteMoves,
                                                 const std::optional<LinkRewriting>& links)
{
    // Ordered by source, so a folder moves before anything named below it.
    Pairs pairs(moves.begin(), moves.end());
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return a.first.description() < b.first.description();
    });
    for (const auto& [from, to] : pairs)
        if (auto checked = from.checkMove(to); !checked)
            return Unexpected(checked.error());
    for (const auto& [from, to] : pairs)
        if (!(from == to) && isTaken(disk_.folder, from, to))
            return Unexpected(WriteFailure::nameTaken);

    std::unordered_map<NotePath, FolderPath> pictureMoves;
    for (const auto& [from, to] : noteMoves)
        pictureMoves.insert_or_assign(from, to.folder);
    std::unordered_set<NotePath> oneByOne;
    for (const auto& [from, to] : pairs) {
        if (!from.isNote())
            continue;
        oneByOne.insert(*from.noteIf());
        if (const NotePath* target = to.noteIf())
            pictureMoves.insert_or_assign(*from.noteIf(), target->folder);
    }
    // The pictures travel in the last step, the one that rewrites links, so that the links
    // of notes that stay follow every picture that leaves; an earlier step only checks
    // that they can arrive.
    const OtherSteps others = otherSteps(disk_, noteMoves, oneByOne);
    const bool laterSteps = others.later && (!links || links->isDeferred());
    const std::unordered_map<NotePath, NotePath>& arrived = others.arrived;
    for (const auto& [from, to] : arrived)
        oneByOne.insert(from);

    std::vector<LibraryEvent> events;
    std::unordered_set<ProjectItem> unmoved;
    for (const auto& [from, to] : pairs)
        unmoved.insert(from);
    std::unordered_set<NotePath> moved;
    for (const auto& [from, to] : arrived)
        moved.insert(from);
    std::optional<LinkRewriting::NoteSet> found;
    std::optional<LinkRewriting> rewriting = links;
    IntentKept intent(record_);

    // What moved is announced, and the links to it rewritten, however the rest ends.
    const auto fail = [&](const AnyError& error) -> Expected<void, WriteFailure> {
        stayed_ = unmoved;
        if (rewriting)
            if (auto restricted = LinkRewriting::forRelocation(*rewriting, unmoved)) {
                rewriteLinks(LinkRewriting::candidates(found, *restricted), *restricted, events);
                // The held notes still owe the links to what did move.
                if (keepForHeld(*restricted))
                    intent.handedOn();
            }
        disk_.broadcast(std::move(events));
        return Unexpected(WriteFailures::from(error));
    };

    const PictureCarriage pictures(disk_);
    PictureCarriage::Keepers unrewritten;
    if (links)
        unrewritten = [&] { return links->skipping(); };
    auto carriage = pictures.survey(pictureMoves, oneByOne, unrewritten, arrived);
    if (!carriage)
        return fail(carriage.error());
    if (laterSteps)
        *carriage = ImageCarriage();

    // Looked for while everything is still in place; the pictures' names find the notes
    // that show them.
    QString way = QStringLiteral("read");
    if (links) {
        const QStringList terms = LinkRewriting::searchTerms(links->relocation(), PictureCarriage::pictures(*carriage));
        if (!terms.isEmpty() && search_)
            found = search_(terms);
        if (!found)
            found = linkedByIndex(*links, *carriage);
        if (found)
            way = QStringLiteral("index");
        else
            found = scanForLinks(*links, *carriage);
    }
    // Without an index every note that may be rewritten is read, if only to be scanned.
    const auto looked = [&](const std::vector<NoteMove>& list) {
        if (way != QStringLiteral("read"))
            return static_cast<std::int64_t>(list.size());
        const auto skipped = std::count_if(links->skipping().begin(), links->skipping().end(),
                                           [&](const NotePath& n) { return links->notes().contains(n); });
        return static_cast<std::int64_t>(links->notes().size()) - static_cast<std::int64_t>(skipped);
    };
    // Decided while everything is still in place, and kept until the links are rewritten.
    std::vector<NoteMove> list;
    if (rewriting) {
        list = LinkRewriting::candidates(found, *rewriting);
        if (!list.empty() || !rewriting->held().empty()) {
            keepIntent(*rewriting, list);
            intent.kept();
        }
    }

    const auto completed = moveItems(pairs, events, moved, unmoved);
    std::vector<ImageTransfer> carried;
    if (!completed) {
        (void)pictures.carry(ImageRelocation::plan(*carriage, moved, true), events, &carried);
        if (rewriting)
            rewriting = rewriting->carrying(carried);
        return fail(completed.error());
    }
    const auto carriedOut = pictures.carry(ImageRelocation::plan(*carriage, moved, false), events, &carried);
    if (rewriting && !carried.empty()) {
        rewriting = rewriting->carrying(carried);
        if (!list.empty() || !rewriting->held().empty())
            keepIntent(*rewriting, list);
    }
    if (!carriedOut)
        return fail(carriedOut.error());

    std::int64_t candidates = 0;
    std::int64_t changed = 0;
    if (*completed && rewriting && rewriting->isDeferred()) {
        intent.handedOn();  // the last step rewrites, and keeps the record until then
    } else if (*completed && rewriting) {
        candidates = looked(list);
        changed = rewriteLinks(list, *rewriting, events);
        if (keepForHeld(*rewriting))
            intent.handedOn();
    }
    disk_.broadcast(std::move(events));
    if (links && !links->isDeferred())
        AppLog::app(AppLog::Level::notice, AppLog::format(u"links: %{public}s, %{public}ld candidates, %{public}ld changed",
                                                          {way, candidates, changed}));
    // An undo says how many notes it gave back as they were and how many had changed
    // since and were rewritten instead.
    if (links && links->restoring())
        AppLog::app(AppLog::Level::notice,
                    AppLog::format(u"links undone: %{public}ld notes as they were, %{public}ld rewritten afresh",
                                   {restored_, afresh_}));
    return {};
}

std::optional<std::unordered_set<NotePath>> DiskMoves::linkedByIndex(const LinkRewriting& links,
                                                                     const ImageCarriage& carriage) const
{
    return disk_.reader.linkIndex().mayLink(links, transfersOf(carriage), [&](const NotePath& note) {
        return disk_.folder.plainFacts(DiskWriting::at(note));
    });
}

std::unordered_set<NotePath> DiskMoves::scanForLinks(const LinkRewriting& links, const ImageCarriage& carriage) const
{
    // Notes that move are candidates whatever they hold, and skipped ones never are.
    std::vector<NotePath> notes;
    notes.reserve(links.notes().size());
    links.notes().forEach([&](const NotePath& note) {
        if (!links.skipping().contains(note) && !links.relocation().movedPath(note))
            notes.push_back(note);
    });
    const LinkScan scan(links, transfersOf(carriage));
    return notesPassing(disk_.folder, std::move(notes), disk_.cancel,
                        [&](const NotePath&, const QByteArray& bytes) { return scan.mayChange(bytes); });
}

Expected<bool, PlatformError> DiskMoves::moveItems(const Pairs& pairs, std::vector<LibraryEvent>& events,
                                                   std::unordered_set<NotePath>& moved,
                                                   std::unordered_set<ProjectItem>& unmoved) const
{
    for (const auto& [from, to] : pairs) {
        if (from == to)
            continue;
        if (disk_.isCancelled())
            return false;
        if (auto done = disk_.coordinatedMove(DiskWriting::at(from), DiskWriting::at(to)); !done)
            return Unexpected(done.error());
        unmoved.erase(from);
        if (from.isNote() && to.isNote()) {
            moved.insert(*from.noteIf());
            events.push_back(LibraryEvent::noteGone(*from.noteIf()));
            events.push_back(disk_.noteEvent(*to.noteIf()));
        } else if (!from.isNote() && !to.isNote()) {
            events.push_back(LibraryEvent::folderGone(*from.folderIf()));
            disk_.appendSubtree(*to.folderIf(), events);
        }
    }
    return true;
}

bool DiskMoves::keepForHeld(const LinkRewriting& links)
{
    if (!record_ || links.held().empty() || disk_.isCancelled())
        return false;
    keepIntent(links, {});
    holding_ = true;
    return true;
}

void DiskMoves::keepIntent(const LinkRewriting& links, const std::vector<NoteMove>& candidates) const
{
    if (!record_)
        return;
    RelocationIntent intent {links.relocation(), {}, {}, {}, {}, true};
    for (const NoteMove& move : candidates)
        intent.candidates.push_back(move.from);
    for (const NotePath& note : links.held())
        if (links.notes().contains(note))
            intent.candidates.push_back(note);
    for (const auto& [from, to] : links.carried())
        intent.carried.push_back(ImageTransfer {from, to});
    if (!record_->save(intent))
        AppLog::app(AppLog::Level::error, QStringLiteral("relocation record not written"));
}

void DiskMoves::finish(const RelocationIntent& intent, const std::vector<Relocation>& later)
{
    later_ = later;
    // What reached its new place is what the links must follow; the rest stayed.
    const auto arrived = [&](const RootedPath& from, const RootedPath& to) {
        return !disk_.folder.facts(from) && disk_.folder.facts(to).hasValue();
    };
    std::unordered_set<ProjectItem> unmoved;
    if (intent.relocation.isFolder()) {
        const auto& move = intent.relocation.folderMove();
        if (!arrived(DiskWriting::at(move.from), DiskWriting::at(placeNow(move.to))))
            unmoved.insert(ProjectItem::folder(move.from));
    } else {
        for (const auto& [from, to] : intent.relocation.noteMoves())
            if (!arrived(DiskWriting::at(from), DiskWriting::at(placeNow(to))))
                unmoved.insert(ProjectItem::note(from));
    }
    const WikiTargets targets = intent.fromDisk ? targetsBefore(intent, unmoved)
                                                : WikiTargets(intent.notes, {intent.images.begin(), intent.images.end()});
    const LinkRewriting whole = LinkRewriting(intent.relocation, targets,
                                              {intent.candidates.begin(), intent.candidates.end()}, {}, {})
                                    .carrying(intent.carried);
    std::vector<LibraryEvent> events;
    std::int64_t candidates = 0;
    std::int64_t changed = 0;
    if (const auto restricted = LinkRewriting::forRelocation(whole, unmoved)) {
        const std::vector<NoteMove> list = LinkRewriting::candidates(std::nullopt, *restricted);
        candidates = static_cast<std::int64_t>(list.size());
        changed = rewriteLinks(list, *restricted, events);
    }
    disk_.broadcast(std::move(events));
    AppLog::app(AppLog::Level::notice,
                AppLog::format(u"links finished after an interruption: %{public}ld candidates, %{public}ld changed, "
                               u"%{public}ld left",
                               {candidates, changed, static_cast<std::int64_t>(left_.size())}));
}

WikiTargets DiskMoves::targetsBefore(const RelocationIntent& intent,
                                     const std::unordered_set<ProjectItem>& unmoved) const
{
    std::vector<NotePath> notes;
    std::unordered_set<ImageFile> images;
    const std::function<void(const LibraryEvent&)> take = [&](const LibraryEvent& event) {
        if (event.kind() == LibraryEvent::Kind::batch) {
            for (const LibraryEvent& each : event.events())
                take(each);
        } else if (event.kind() == LibraryEvent::Kind::folderRead) {
            for (const NoteEntry& entry : event.contents().notes)
                notes.push_back(entry.path);
            images.insert(event.contents().images.begin(), event.contents().images.end());
        }
    };
    for (const LibraryEvent& event : disk_.reader.readSubtree(FolderPath::root(), disk_.cancel))
        take(event);

    // What arrived is put back where it was before the move, after what the later
    // relocations moved on is put back where it was before them.
    const auto putBack = [&](const Relocation& relocation, const std::unordered_set<ProjectItem>& stayed,
                             const std::vector<ImageTransfer>& carried) {
        std::unordered_map<NotePath, NotePath> noteBack;
        std::optional<std::pair<FolderPath, FolderPath>> folderBack;  // where it is, where it was
        if (relocation.isFolder()) {
            const auto& move = relocation.folderMove();
            if (!stayed.contains(ProjectItem::folder(move.from)))
                folderBack.emplace(move.to, move.from);
        } else {
            for (const auto& [from, to] : relocation.noteMoves())
                if (!stayed.contains(ProjectItem::note(from)))
                    noteBack.emplace(to, from);
        }
        const auto folderBefore = [&](const FolderPath& folder) {
            if (!folderBack || !folderBack->first.contains(folder))
                return folder;
            QStringList components = folderBack->second.components;
            components += folder.components.mid(folderBack->first.components.size());
            return FolderPath(std::move(components));
        };
        for (NotePath& note : notes) {
            if (const auto back = noteBack.find(note); back != noteBack.end())
                note = back->second;
            else
                note.folder = folderBefore(note.folder);
        }
        std::unordered_set<ImageFile> imagesBefore;
        std::unordered_map<ImageFile, ImageFile> carriedBack;
        for (const ImageTransfer& transfer : carried)
            carriedBack.emplace(transfer.to, transfer.from);
        for (const ImageFile& image : images) {
            const auto back = carriedBack.find(image);
            imagesBefore.insert(back != carriedBack.end() ? back->second
                                                          : ImageFile(folderBefore(image.folder), image.filename));
        }
        images = std::move(imagesBefore);
    };
    for (auto relocation = later_.rbegin(); relocation != later_.rend(); ++relocation)
        putBack(*relocation, {}, {});
    putBack(intent.relocation, unmoved, intent.carried);
    return WikiTargets(notes, images);
}

NotePath DiskMoves::placeNow(const NotePath& place) const
{
    NotePath now = place;
    for (const Relocation& relocation : later_)
        if (auto moved = relocation.movedPath(now); moved && disk_.isPlainFile(DiskWriting::at(*moved)))
            now = std::move(*moved);
    return now;
}

FolderPath DiskMoves::placeNow(const FolderPath& place) const
{
    FolderPath now = place;
    for (const Relocation& relocation : later_)
        if (auto moved = relocation.movedFolder(now); moved && disk_.folder.facts(DiskWriting::at(*moved)))
            now = std::move(*moved);
    return now;
}

std::int64_t DiskMoves::rewriteLinks(const std::vector<NoteMove>& list, const LinkRewriting& links,
                                     std::vector<LibraryEvent>& events)
{
    const LinkRewriting::Rewriter rewriter = links.rewriter();
    std::int64_t count = 0;
    int unannounced = 0;
    for (const NoteMove& move : list) {
        if (disk_.isCancelled())
            break;
        const NotePath place = placeNow(move.to);
        const RootedPath path = DiskWriting::at(place);
        // Links, read-only notes and notes too large to open are left as they are.
        const auto facts = disk_.folder.facts(path);
        if (!facts || !facts->isRegularFile || facts->isSymbolicLink || !NoteText::checkSize(facts->size) ||
            !disk_.folder.isWritable(path))
            continue;
        FileResult<NoteChange> changed = NoteChange::none;
        FileResult<void> written;
        for (int attempt = 0; attempt < rewriteAttempts; ++attempt) {
            written = disk_.coordinatedWrite(path, WritingOptions::forMerging, [&]() -> FileResult<void> {
                changed = rewriteNote(move, rewriter, links.restoring().get());
                if (!changed)
                    return Unexpected(changed.error());
                return {};
            });
            if (written || !RootedFolder::isChangedMeanwhile(written.error()))
                break;
        }
        if (!written) {
            AppLog::app(AppLog::Level::error,
                        AppLog::format(u"link rewrite failed: %{public}s", {written.error()}));
            left_.push_back(place);
            continue;
        }
        if (*changed == NoteChange::restored || *changed == NoteChange::kept)
            ++restored_;
        else if (*changed == NoteChange::rewrittenAfresh)
            ++afresh_;
        if (*changed != NoteChange::none && *changed != NoteChange::kept) {
            ++count;
            events.push_back(disk_.noteEvent(place));
            if (++unannounced == rewritesPerNotice) {
                disk_.broadcast(std::exchange(events, {}));
                unannounced = 0;
            }
        }
    }
    return count;
}

FileResult<DiskMoves::NoteChange> DiskMoves::rewriteNote(const NoteMove& move, const LinkRewriting::Rewriter& rewriter,
                                                         const LinkRestoration* restoring)
{
    const NotePath place = placeNow(move.to);
    const RootedPath path = DiskWriting::at(place);
    const std::uint64_t epoch = disk_.reader.linkIndex().epoch();
    const auto contents = disk_.folder.read(path, NoteText::maximumSize);
    if (!contents)
        return NoteChange::none;
    if (restoring) {
        if (const auto previous = restoring->restored(move.to, contents->bytes)) {
            if (*previous == contents->bytes)
                return NoteChange::kept;
            if (auto replaced = disk_.folder.replaceFileIfUnchanged(path, *previous, contents->facts); !replaced)
                return Unexpected(replaced.error());
            return NoteChange::restored;
        }
    }
    // Changed since the move being undone wrote it: its links are rewritten as they stand.
    const bool afresh = restoring && restoring->holds(move.to);
    const auto text = NoteText::decode(contents->bytes);
    const auto rewritten = text ? rewriter.rewrite(*text, move) : std::nullopt;  // never rewrite what is not UTF-8
    if (!rewritten) {
        rewritten_->addUntouched(move.from, contents->bytes);
        // A note longer than the first bytes a folder's reading takes is known to the link
        // index only once read whole; read here anyway, it need not be read for the next move.
        if (move.from == move.to)
            disk_.reader.linkIndex().record(place, contents->facts, contents->bytes, epoch);
        return NoteChange::none;
    }
    const QByteArray bytes = NoteText::encode(*rewritten);
    if (auto replaced = disk_.folder.replaceFileIfUnchanged(path, bytes, contents->facts); !replaced)
        return Unexpected(replaced.error());
    rewritten_->addNote(move.from, contents->bytes, bytes);
    return afresh ? NoteChange::rewrittenAfresh : NoteChange::rewritten;
}

std::shared_ptr<LinkRestoration> DiskMoves::rewritten() const
{
    if (rewritten_->isEmpty())
        return nullptr;
    return rewritten_;
}

}  // namespace pennwick
