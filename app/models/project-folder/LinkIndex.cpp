#include "app/models/project-folder/LinkIndex.h"

#include "core/text/Utf8.h"

#include <QStringList>

#include <algorithm>
#include <chrono>

namespace pennwick {

namespace {

// A file's times come from a clock that advances a tick at a time (a few milliseconds): a
// note read within this long of its last change may change again without its facts
// showing it.
constexpr std::int64_t settlingNanoseconds = 100'000'000;

std::int64_t nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whether the note lies in one of the folders (a set or a map by folder) or below it: a
// walk up its folders, as a project out of watches may have many folders on the timer.
template <typename Folders>
bool isBelow(const NotePath& note, const Folders& folders)
{
    if (folders.empty())
        return false;
    FolderPath folder = note.folder;
    for (;;) {
        if (folders.contains(folder))
            return true;
        if (folder.isRoot())
            return false;
        folder.components.removeLast();
    }
}

}  // namespace

std::uint64_t LinkIndex::epoch() const
{
    const std::lock_guard hold(lock_);
    return epoch_;
}

std::uint32_t LinkIndex::idOf(const LinkWords::Word& word)
{
    const auto found = ids_.find(word);
    if (found != ids_.end()) {
        ++holders_[found->second];
        return found->second;
    }
    std::uint32_t id = 0;
    if (!unused_.empty()) {
        id = unused_.back();
        unused_.pop_back();
        words_[id] = word;
        holders_[id] = 1;
    } else {
        id = static_cast<std::uint32_t>(words_.size());
        words_.push_back(word);
        holders_.push_back(1);
    }
    ids_.emplace(word, id);
    return id;
}

void LinkIndex::release(const Entry& entry)
{
    // A word no note holds any more is forgotten: notes come and go, and their words
    // would otherwise stay for as long as the project is open.
    for (const std::uint32_t id : entry.words) {
        if (--holders_[id] > 0)
            continue;
        ids_.erase(words_[id]);
        words_[id] = LinkWords::Word();
        unused_.push_back(id);
    }
}

void LinkIndex::eraseEntry(Entries::iterator at)
{
    release(at->second);
    notes_.erase(at);
}

void LinkIndex::record(const NotePath& note, const EntryFacts& facts, QByteArrayView bytes)
{
    record(note, facts, bytes, epoch());
}

void LinkIndex::record(const NotePath& note, const EntryFacts& facts, QByteArrayView bytes, std::uint64_t readFrom)
{
    if (!facts.isRegularFile || bytes.size() != facts.size) {
        forget(note);
        return;
    }
    const std::int64_t readAt = nowNanoseconds();
    const std::vector<LinkWords::Word> words = LinkWords::ofNote(bytes);
    const std::lock_guard hold(lock_);
    Entry entry{FileStamp::of(facts), {}, readAt - facts.changed.nanoseconds > settlingNanoseconds, readFrom,
                facts.names > 1};
    entry.words.reserve(words.size());
    for (const LinkWords::Word& word : words)
        entry.words.push_back(idOf(word));
    const auto [at, added] = notes_.try_emplace(note);
    if (!added)
        release(at->second);
    at->second = std::move(entry);
}

void LinkIndex::forget(const NotePath& note)
{
    const std::lock_guard hold(lock_);
    if (const auto at = notes_.find(note); at != notes_.end())
        eraseEntry(at);
}

void LinkIndex::forgetBelow(const FolderPath& folder)
{
    const std::lock_guard hold(lock_);
    for (auto at = notes_.begin(); at != notes_.end();) {
        if (folder.contains(at->first.folder)) {
            release(at->second);
            at = notes_.erase(at);
        } else {
            ++at;
        }
    }
}

void LinkIndex::forgetGone(const LibraryEvent& event)
{
    switch (event.kind()) {
    case LibraryEvent::Kind::noteGone: forget(event.notePath()); break;
    case LibraryEvent::Kind::folderGone: forgetBelow(event.folder()); break;
    case LibraryEvent::Kind::batch:
        for (const LibraryEvent& each : event.events())
            forgetGone(each);
        break;
    default: break;
    }
}

bool LinkIndex::offerWitness(std::shared_ptr<LinkWitness> witness)
{
    const std::lock_guard hold(lock_);
    if (witness_ && witness_->isTelling())
        return false;
    witness_ = std::move(witness);
    // What was read before it watched may have changed unseen.
    ++epoch_;
    return true;
}

void LinkIndex::told(const LinkWitness* witness, const QByteArray& relative, const FolderSignals& flags)
{
    std::optional<QString> path = utf8::decode(relative);
    const std::lock_guard hold(lock_);
    if (witness != witness_.get())
        return;
    if (flags.rootChanged || flags.kernelDropped || flags.userDropped) {
        // Changes were lost: every note's file is looked at until read again.
        ++epoch_;
        return;
    }
    if (!path)
        return;  // a name that is not text never reaches the project
    QStringList names = path->isEmpty() ? QStringList() : path->split(u'/');
    const std::uint64_t when = ++told_.last;
    if (flags.isDirectory || flags.mustScanSubDirs || names.isEmpty()) {
        told_.folders.insert_or_assign(FolderPath(std::move(names)), when);
        return;
    }
    QString name = names.takeLast();
    told_.notes.insert_or_assign(NotePath(FolderPath(std::move(names)), std::move(name)), when);
}

void LinkIndex::settleTold(std::uint64_t upTo, const std::unordered_set<NotePath>& unchanged) const
{
    // A folder's word goes note by note: those found as read are settled, the others are
    // told of one by one until read again.
    for (auto folder = told_.folders.begin(); folder != told_.folders.end();) {
        if (folder->second > upTo) {
            ++folder;
            continue;
        }
        for (const auto& [note, entry] : notes_)
            if (folder->first.contains(note.folder) && !unchanged.contains(note))
                told_.notes.try_emplace(note, folder->second);
        folder = told_.folders.erase(folder);
    }
    for (auto note = told_.notes.begin(); note != told_.notes.end();) {
        if (note->second <= upTo && (unchanged.contains(note->first) || !notes_.contains(note->first)))
            note = told_.notes.erase(note);
        else
            ++note;
    }
}

std::optional<std::unordered_set<NotePath>> LinkIndex::mayLink(const LinkRewriting& rewriting,
                                                               const std::vector<ImageTransfer>& pictures,
                                                               const FactsNow& factsNow) const
{
    const std::optional<std::vector<LinkWords::Word>> terms = LinkWords::movingTerms(rewriting, pictures);
    if (!terms)
        return std::nullopt;
    std::shared_ptr<LinkWitness> witness;
    {
        const std::lock_guard hold(lock_);
        witness = witness_;
    }
    // Asked outside the lock: the witness tells the index of what it catches up on.
    const std::optional<std::vector<FolderPath>> polled = witness ? witness->catchUp() : std::nullopt;
    std::unordered_set<FolderPath> unwatched;
    if (polled)
        unwatched.insert(polled->begin(), polled->end());

    std::unordered_set<NotePath> found;
    // Notes whose words say no, to be trusted only once their files are found as read.
    std::vector<std::pair<const NotePath*, FileStamp>> unchecked;
    std::uint64_t toldUpTo = 0;
    bool settling = false;  // something was told, to be settled by what the files show
    {
        const std::lock_guard hold(lock_);
        if (notes_.empty())
            return std::nullopt;
        const bool vouched = polled && witness == witness_;
        toldUpTo = told_.last;
        settling = !told_.notes.empty() || !told_.folders.empty();
        std::vector<char> begins(words_.size(), 0);
        for (std::size_t id = 0; id < words_.size(); ++id)
            begins[id] = holders_[id] > 0 && std::any_of(terms->begin(), terms->end(), [&](const LinkWords::Word& term) {
                             return words_[id].startsWith(term);
                         });
        // Whether a note is skipped or moves is asked only of the few named: asked of every
        // note of a large project, it hashed each path once more.
        // The entries of the notes told of, found once rather than each note looked for
        // among them.
        std::unordered_set<const Entry*> toldEntries;
        for (const auto& [note, when] : told_.notes)
            if (const auto at = notes_.find(note); at != notes_.end())
                toldEntries.insert(&at->second);
        const auto mayBeNamed = [&](const NotePath& note) {
            return !rewriting.skipping().contains(note) && !rewriting.relocation().movedPath(note);
        };
        rewriting.notes().forEach([&](const NotePath& note) {
            const auto entry = notes_.find(note);
            if (entry == notes_.end() || !entry->second.settled
                || std::any_of(entry->second.words.begin(), entry->second.words.end(),
                               [&](std::uint32_t id) { return begins[id] != 0; })) {
                if (mayBeNamed(note))
                    found.insert(note);
            } else if ((!vouched || entry->second.epoch != epoch_ || entry->second.named
                        || toldEntries.contains(&entry->second) || isBelow(note, told_.folders)
                        || isBelow(note, unwatched))
                       && mayBeNamed(note)) {
                unchecked.emplace_back(&note, entry->second.stamp);
            }
        });
    }
    std::unordered_set<NotePath> unchanged;
    for (const auto& [note, stamp] : unchecked) {
        const std::optional<EntryFacts> now = factsNow(*note);
        if (!now || !(FileStamp::of(*now) == stamp))
            found.insert(*note);
        else if (settling)
            unchanged.insert(*note);
    }
    if (settling) {
        const std::lock_guard hold(lock_);
        settleTold(toldUpTo, unchanged);
    }
    return found;
}

std::size_t LinkIndex::wordCount() const
{
    const std::lock_guard hold(lock_);
    return ids_.size();
}

}  // namespace pennwick
