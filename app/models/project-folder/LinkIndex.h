#pragma once

#include "core/organizing/ImageRelocation.h"
#include "core/organizing/LinkRewriting.h"
#include "core/organizing/LinkWords.h"
#include "core/project-model/FolderEvent.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/Paths.h"
#include "core/text/Hashing.h"
#include "platform/rooted-fs/FileStamp.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// What tells the link index of every change below the project as it happens.
class LinkWitness {
public:
    virtual ~LinkWitness() = default;
    // Once every change made before the call has been told to the index: the folders
    // whose changes it cannot tell at once; none when it cannot vouch for the project now.
    virtual std::optional<std::vector<FolderPath>> catchUp() = 0;
    // Whether it still tells of changes.
    virtual bool isTelling() const = 0;
};

// The words of every note's links, kept from the readings the folder makes anyway (each
// note's first bytes, which are all of most notes), so that a move or rename reads only
// the notes whose links may name what moves instead of every note of the project.
//
// It errs one way only: a note it never saw whole, one that changed since (or so soon
// before it was read that a change could hide in the same tick of the file's clock), and
// one whose words begin with a moving name's first word, are all named. Whether a note
// changed since is told by a witness that watches the project: only the notes it told of,
// those in folders it cannot watch, those with other names and those read before it
// began watching have their files looked at again; without a witness every note's file is.
class LinkIndex {
public:
    // The watching a reading starts under, to be given to `record`: taken before the
    // file's facts are read.
    std::uint64_t epoch() const;
    // What a reading saw of a note: its facts and its first bytes, all of it only when as
    // many as its size. Safe on any thread.
    void record(const NotePath& note, const EntryFacts& facts, QByteArrayView bytes);
    void record(const NotePath& note, const EntryFacts& facts, QByteArrayView bytes, std::uint64_t readFrom);
    void forget(const NotePath& note);
    // Every note in the folder or below it.
    void forgetBelow(const FolderPath& folder);
    // The notes and folders the events say are gone.
    void forgetGone(const LibraryEvent& event);

    // Takes `witness` unless another that still tells is there; true when taken. Notes
    // read before it was taken have their files looked at again.
    bool offerWitness(std::shared_ptr<LinkWitness> witness);
    // From the witness, as each change happens: its path below the project ("" for the
    // project itself, "/" between names) and what happened. Others are not listened to.
    void told(const LinkWitness* witness, const QByteArray& relative, const FolderSignals& flags);

    // The note's facts now, none when it cannot be looked at.
    using FactsNow = std::function<std::optional<EntryFacts>(const NotePath&)>;

    // The notes of the rewriting, other than those it skips or moves, whose links may
    // change; none when the index cannot tell (it saw no note, or a moving name has no
    // word), and then every note is to be looked at.
    std::optional<std::unordered_set<NotePath>> mayLink(const LinkRewriting& rewriting,
                                                        const std::vector<ImageTransfer>& pictures,
                                                        const FactsNow& factsNow) const;

    // How many different words the notes it holds have.
    std::size_t wordCount() const;

private:
    struct Entry {
        FileStamp stamp;
        std::vector<std::uint32_t> words;  // ids in `words_`
        bool settled = false;  // read long enough after its last change to be trusted
        std::uint64_t epoch = 0;
        bool named = false;  // the file has other names, maybe outside the project
    };
    // Notes whose files are to be looked at again before their words are trusted.
    struct Told {
        std::unordered_map<NotePath, std::uint64_t> notes;    // with when they were told
        std::unordered_map<FolderPath, std::uint64_t> folders;  // everything below
        std::uint64_t last = 0;
    };

    std::uint32_t idOf(const LinkWords::Word& word);
    void release(const Entry& entry);
    // Each entry keeps its path's hash: a move looks up every note of the project, and
    // a lookup then compares hashes before it compares paths.
    using Entries = std::unordered_map<NotePath, Entry, KeptHash<NotePath>>;
    void eraseEntry(Entries::iterator at);
    // Drops what was told up to `upTo` of notes whose files were found as read.
    void settleTold(std::uint64_t upTo, const std::unordered_set<NotePath>& unchanged) const;

    mutable std::mutex lock_;
    std::unordered_map<LinkWords::Word, std::uint32_t> ids_;
    std::vector<LinkWords::Word> words_;
    std::vector<std::uint32_t> holders_;  // how many notes hold each word
    std::vector<std::uint32_t> unused_;   // ids no note holds, to be given again
    Entries notes_;
    std::uint64_t epoch_ = 0;
    std::shared_ptr<LinkWitness> witness_;
    mutable Told told_;
};

}  // namespace pennwick
