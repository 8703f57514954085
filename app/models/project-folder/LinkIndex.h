#pragma once

#include "core/organizing/ImageRelocation.h"
#include "core/organizing/LinkRewriting.h"
#include "core/organizing/LinkWords.h"
#include "core/project-model/Paths.h"
#include "platform/rooted-fs/FileStamp.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The words of every note's links, kept from the readings the folder makes anyway (each
// note's first bytes, which are all of most notes), so that a move or rename reads only
// the notes whose links may name what moves instead of every note of the project.
//
// It errs one way only: a note it never saw whole, one that changed since (or so soon
// before it was read that a change could hide in the same tick of the file's clock), and
// one whose words begin with a moving name's first word, are all named.
class LinkIndex {
public:
    // What a reading saw of a note: its facts and its first bytes, all of it only when as
    // many as its size. Safe on any thread.
    void record(const NotePath& note, const EntryFacts& facts, QByteArrayView bytes);
    void forget(const NotePath& note);

    // The note's facts now, none when it cannot be looked at.
    using FactsNow = std::function<std::optional<EntryFacts>(const NotePath&)>;

    // The notes of the rewriting, other than those it skips or moves, whose links may
    // change; none when the index cannot tell (it saw no note, or a moving name has no
    // word), and then every note is to be looked at.
    std::optional<std::unordered_set<NotePath>> mayLink(const LinkRewriting& rewriting,
                                                        const std::vector<ImageTransfer>& pictures,
                                                        const FactsNow& factsNow) const;

private:
    struct Entry {
        FileStamp stamp;
        std::vector<std::uint32_t> words;  // ids in `words_`
        bool settled = false;  // read long enough after its last change to be trusted
    };

    std::uint32_t idOf(const LinkWords::Word& word);

    mutable std::mutex lock_;
    std::unordered_map<LinkWords::Word, std::uint32_t> ids_;
    std::vector<LinkWords::Word> words_;
    // Each note's entry under its path's hash, not its path: a path kept for every note
    // read whole held the reading thread's copy of its name in memory for as long as the
    // project was open. Two paths of one hash share an entry, whose stamp then differs
    // from one of their files' (a file is one device and inode), so that note is named:
    // the index still errs one way only.
    std::unordered_map<std::size_t, Entry> notes_;
};

}  // namespace pennwick
