#pragma once

#include "core/project-model/NoteEntry.h"
#include "core/project-model/SharedEntry.h"
#include "core/project-model/TitleKeys.h"
#include "core/text/Hashing.h"
#include "core/text/Json.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace pennwick {

// Entries read by their positions, wherever they are held: in one array, or in chunks
// of a power of two of them each, in order or at the places `places` gives by position,
// or shared (SharedEntry) in such chunks.
class NoteEntriesView {
public:
    NoteEntriesView(const std::vector<NoteEntry>& entries) : flat_(entries.data()), size_(entries.size()) {}
    NoteEntriesView(std::span<const NoteEntry* const> chunks, unsigned chunkBits, std::size_t size)
        : chunks_(chunks.data()), size_(size), bits_(chunkBits), mask_((std::size_t(1) << chunkBits) - 1)
    {
    }
    NoteEntriesView(std::span<const NoteEntry* const> chunks, unsigned chunkBits, const std::uint32_t* places,
                    std::size_t size)
        : NoteEntriesView(chunks, chunkBits, size)
    {
        places_ = places;
    }
    NoteEntriesView(std::span<const SharedEntry* const> chunks, unsigned chunkBits, const std::uint32_t* places,
                    std::size_t size)
        : shared_(chunks.data()), places_(places), size_(size), bits_(chunkBits),
          mask_((std::size_t(1) << chunkBits) - 1)
    {
    }
    std::size_t size() const { return size_; }
    const NoteEntry& operator[](std::size_t i) const
    {
        const std::size_t at = places_ ? places_[i] : i;
        if (shared_)
            return *shared_[at >> bits_][at & mask_];
        return chunks_ ? chunks_[at >> bits_][at & mask_] : flat_[at];
    }

private:
    const NoteEntry* flat_ = nullptr;
    const NoteEntry* const* chunks_ = nullptr;
    const SharedEntry* const* shared_ = nullptr;
    const std::uint32_t* places_ = nullptr;
    std::size_t size_ = 0;
    unsigned bits_ = 0;
    std::size_t mask_ = 0;
};

// The one order in which every list of notes is shown: a key and a direction. The
// direction only reverses the key; tie-breaks keep one fixed order and end in the
// path's order, so two different notes never tie.
struct NoteSort {
    enum class Key { dateEdited, dateCreated, name, color };
    enum class Direction { ascending, descending };

    struct Keys {
        static constexpr std::array<Key, 4> allCases{Key::dateEdited, Key::dateCreated, Key::name, Key::color};
        static QString raw(Key key);
        // Only the exact raw texts, letter case included.
        static std::optional<Key> fromRaw(QStringView raw);
        static bool isDate(Key key) { return key == Key::dateEdited || key == Key::dateCreated; }
        // The order in which the menu lists the directions of a key: newest first for dates.
        static std::array<Direction, 2> directions(Key key);
    };

    struct Directions {
        static constexpr std::array<Direction, 2> allCases{Direction::ascending, Direction::descending};
        static QString raw(Direction direction);
        static std::optional<Direction> fromRaw(QStringView raw);
    };

    Key key = Key::dateEdited;
    Direction direction = Direction::descending;

    // Most recently edited first; also what a default-made sort is.
    static NoteSort standard() { return {}; }

    // Picking the current key keeps the direction; another key starts newest first for
    // dates and from the top for names and colours.
    NoteSort choosingKey(Key picked) const;
    NoteSort choosingDirection(Direction picked) const { return {key, picked}; }

    // Titles compare in the file manager's order for `locale` (empty: the system's).
    bool areInIncreasingOrder(const NoteEntry& a, const NoteEntry& b, const QString& locale = {}) const;
    std::vector<NoteEntry> sorted(std::vector<NoteEntry> entries, const QString& locale = {}) const;
    // The same order of entries held elsewhere, none of them copied.
    std::vector<const NoteEntry*> sorted(std::vector<const NoteEntry*> entries, const QString& locale = {}) const;
    // The positions of `entries` in this order: the first is the position of the entry
    // that comes first. `titleKey(i)` is the collation key of entry i's title for
    // `locale`, asked for only when titles are compared.
    std::vector<std::size_t> order(NoteEntriesView entries,
                                   const std::function<const QByteArray&(std::size_t)>& titleKey,
                                   const QString& locale = {}) const;
    // The same from the keys' heads (`titleHeadOf`), each asked for once; whole keys are
    // asked for only where two heads are equal.
    std::vector<std::size_t> order(NoteEntriesView entries,
                                   const std::function<TitleHead(std::size_t)>& titleHead,
                                   const std::function<const QByteArray&(std::size_t)>& titleKey,
                                   const QString& locale = {}) const;

    std::size_t hash() const;
    friend bool operator==(const NoteSort&, const NoteSort&) = default;
};

// The note sort as the preferences store it. Unknown versions, keys and directions read
// as the standard sort; a record of the wrong shape does not decode at all.
struct StoredNoteSort {
    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion;
    QString key;
    QString direction;

    static StoredNoteSort make(const NoteSort& sort);
    NoteSort noteSort() const;
    // The sort of a current record with a known key and direction; none otherwise.
    std::optional<NoteSort> known() const;

    QJsonObject toJson() const;
    // All three keys are required, "version" a whole number and the others texts;
    // other keys are ignored.
    static Decoded<StoredNoteSort> fromJson(const QJsonValue& v);

    friend bool operator==(const StoredNoteSort& a, const StoredNoteSort& b);
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::NoteSort);
