#include "app/models/project-folder/LinkIndex.h"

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

}  // namespace

std::uint32_t LinkIndex::idOf(const LinkWords::Word& word)
{
    const auto [at, added] = ids_.try_emplace(word, static_cast<std::uint32_t>(words_.size()));
    if (added)
        words_.push_back(word);
    return at->second;
}

void LinkIndex::record(const NotePath& note, const EntryFacts& facts, QByteArrayView bytes)
{
    if (!facts.isRegularFile || bytes.size() != facts.size) {
        forget(note);
        return;
    }
    const std::int64_t readAt = nowNanoseconds();
    const std::vector<LinkWords::Word> words = LinkWords::ofNote(bytes);
    const std::size_t key = note.hash();
    const std::lock_guard hold(lock_);
    Entry entry{FileStamp::of(facts), {}, readAt - facts.changed.nanoseconds > settlingNanoseconds};
    entry.words.reserve(words.size());
    for (const LinkWords::Word& word : words)
        entry.words.push_back(idOf(word));
    notes_.insert_or_assign(key, std::move(entry));
}

void LinkIndex::forget(const NotePath& note)
{
    const std::size_t key = note.hash();
    const std::lock_guard hold(lock_);
    notes_.erase(key);
}

std::optional<std::unordered_set<NotePath>> LinkIndex::mayLink(const LinkRewriting& rewriting,
                                                               const std::vector<ImageTransfer>& pictures,
                                                               const FactsNow& factsNow) const
{
    const std::optional<std::vector<LinkWords::Word>> terms = LinkWords::movingTerms(rewriting, pictures);
    if (!terms)
        return std::nullopt;
    std::unordered_set<NotePath> found;
    // Notes whose words say no, to be trusted only while their files are as they were read.
    std::vector<std::pair<const NotePath*, FileStamp>> unchanged;
    {
        const std::lock_guard hold(lock_);
        if (notes_.empty())
            return std::nullopt;
        std::vector<char> begins(words_.size(), 0);
        for (std::size_t id = 0; id < words_.size(); ++id)
            begins[id] = std::any_of(terms->begin(), terms->end(),
                                     [&](const LinkWords::Word& term) { return words_[id].startsWith(term); });
        for (const NotePath& note : rewriting.notes()) {
            if (rewriting.skipping().contains(note) || rewriting.relocation().movedPath(note))
                continue;
            const auto entry = notes_.find(note.hash());
            if (entry == notes_.end() || !entry->second.settled
                || std::any_of(entry->second.words.begin(), entry->second.words.end(),
                               [&](std::uint32_t id) { return begins[id] != 0; }))
                found.insert(note);
            else
                unchanged.emplace_back(&note, entry->second.stamp);
        }
    }
    for (const auto& [note, stamp] : unchanged) {
        const std::optional<EntryFacts> now = factsNow(*note);
        if (!now || !(FileStamp::of(*now) == stamp))
            found.insert(*note);
    }
    return found;
}

}  // namespace pennwick
