#include "core/project-model/NoteSort.h"

#include "core/text/LocalizedOrder.h"
#include "core/text/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace pennwick {
namespace {

using Key = NoteSort::Key;
using Direction = NoteSort::Direction;

// Red first, grey last; no colour has no rank.
std::optional<int> colorRank(NoteColor color)
{
    switch (color) {
    case NoteColor::red: return 0;
    case NoteColor::orange: return 1;
    case NoteColor::yellow: return 2;
    case NoteColor::green: return 3;
    case NoteColor::blue: return 4;
    case NoteColor::purple: return 5;
    case NoteColor::gray: return 6;
    case NoteColor::none: break;
    }
    return std::nullopt;
}

// The comparator; `titles()` compares the two notes' titles in the file manager's order.
template <typename TitleOrder>
bool precedes(const NoteSort& s, const NoteEntry& a, const NoteEntry& b, TitleOrder titles)
{
    const bool ascending = s.direction == Direction::ascending;
    const auto laterEditedFirst = [&] {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.path < b.path;
    };
    switch (s.key) {
    case Key::dateEdited:
    case Key::dateCreated: {
        const Instant da = s.key == Key::dateEdited ? a.modified : a.created;
        const Instant db = s.key == Key::dateEdited ? b.modified : b.created;
        if (da != db)
            return ascending ? da < db : da > db;
        const int order = titles();
        if (order != 0)
            return order < 0;
        return a.path < b.path;
    }
    case Key::name: {
        const int order = titles();
        if (order != 0)
            return ascending ? order < 0 : order > 0;
        return laterEditedFirst();
    }
    case Key::color: {
        const auto ra = colorRank(a.color);
        const auto rb = colorRank(b.color);
        if (ra.has_value() != rb.has_value())
            return ra.has_value();  // colourless notes stay last in both directions
        if (ra && *ra != *rb)
            return ascending ? *ra < *rb : *ra > *rb;
        return laterEditedFirst();
    }
    }
    return a.path < b.path;
}

}  // namespace

QString NoteSort::Keys::raw(Key key)
{
    switch (key) {
    case Key::dateEdited: return QStringLiteral("dateEdited");
    case Key::dateCreated: return QStringLiteral("dateCreated");
    case Key::name: return QStringLiteral("name");
    case Key::color: return QStringLiteral("color");
    }
    return {};
}

std::optional<Key> NoteSort::Keys::fromRaw(QStringView raw)
{
    for (Key key : allCases)
        if (text::equal(raw, Keys::raw(key)))
            return key;
    return std::nullopt;
}

std::array<Direction, 2> NoteSort::Keys::directions(Key key)
{
    if (isDate(key))
        return {Direction::descending, Direction::ascending};
    return {Direction::ascending, Direction::descending};
}

QString NoteSort::Directions::raw(Direction direction)
{
    return direction == Direction::ascending ? QStringLiteral("ascending") : QStringLiteral("descending");
}

std::optional<Direction> NoteSort::Directions::fromRaw(QStringView raw)
{
    for (Direction direction : allCases)
        if (text::equal(raw, Directions::raw(direction)))
            return direction;
    return std::nullopt;
}

NoteSort NoteSort::choosingKey(Key picked) const
{
    if (picked == key)
        return *this;
    return {picked, Keys::isDate(picked) ? Direction::descending : Direction::ascending};
}

bool NoteSort::areInIncreasingOrder(const NoteEntry& a, const NoteEntry& b, const QString& locale) const
{
    return precedes(*this, a, b, [&] { return text::localizedStandardCompare(a.path.title(), b.path.title(), locale); });
}

namespace {

// The positions of `entries` in the sort's order. Sorting by name compares titles some
// twenty times each: their collation keys are made once and compared as bytes. The other
// keys compare titles only on a tie, so a key is made the first time a tie needs it, and
// kept; a sort with no tie makes none, and no room for them either.
std::vector<std::size_t> positionsOf(const NoteSort& sort, NoteEntriesView entries, const QString& locale)
{
    std::vector<std::optional<QByteArray>> keys;
    return sort.order(
        entries,
        [&](std::size_t i) -> const QByteArray& {
            if (keys.empty())
                keys.resize(entries.size());
            if (!keys[i])
                keys[i] = text::localizedSortKey(entries[i].path.title(), locale);
            return *keys[i];
        },
        locale);
}

}  // namespace

std::vector<NoteEntry> NoteSort::sorted(std::vector<NoteEntry> entries, const QString& locale) const
{
    const std::vector<std::size_t> positions = positionsOf(*this, entries, locale);
    std::vector<NoteEntry> result;
    result.reserve(entries.size());
    for (std::size_t i : positions)
        result.push_back(std::move(entries[i]));
    return result;
}

std::vector<const NoteEntry*> NoteSort::sorted(std::vector<const NoteEntry*> entries, const QString& locale) const
{
    // An array of pointers is one of chunks of a single entry each.
    const std::vector<std::size_t> positions =
        positionsOf(*this, NoteEntriesView(entries, 0, entries.size()), locale);
    std::vector<const NoteEntry*> result;
    result.reserve(entries.size());
    for (std::size_t i : positions)
        result.push_back(entries[i]);
    return result;
}

std::vector<std::size_t> NoteSort::order(NoteEntriesView entries,
                                         const std::function<const QByteArray&(std::size_t)>& titleKey,
                                         const QString& locale) const
{
    return order(entries, [&](std::size_t i) { return titleHeadOf(titleKey(i)); }, titleKey, locale);
}

std::vector<std::size_t> NoteSort::order(NoteEntriesView entries,
                                         const std::function<TitleHead(std::size_t)>& titleHead,
                                         const std::function<const QByteArray&(std::size_t)>& titleKey,
                                         const QString& locale) const
{
    // Titles whose keys are equal are told apart by comparing the texts, which is rare
    // enough to make them on demand; so are whole keys, asked for once each.
    std::vector<const QByteArray*> keys;
    const auto key = [&](std::size_t i) -> const QByteArray& {
        if (keys.empty())
            keys.resize(entries.size(), nullptr);
        if (!keys[i])
            keys[i] = &titleKey(i);
        return *keys[i];
    };
    std::vector<std::optional<QString>> titles;
    const auto title = [&](std::size_t i) -> const QString& {
        if (titles.empty())
            titles.resize(entries.size());
        if (!titles[i])
            titles[i] = entries[i].path.title();
        return *titles[i];
    };
    // Sorting by name compares every title some twenty times: the heads of their keys are
    // kept side by side, so most comparisons read two words in one array. The other keys
    // compare titles only on a tie and ask for a head the first time one needs it.
    std::vector<TitleHead> heads;
    std::vector<char> known;
    if (this->key == Key::name) {
        heads.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            heads.push_back(titleHead(i));
        known.assign(entries.size(), 1);
    }
    const auto head = [&](std::size_t i) -> const TitleHead& {
        if (known.empty()) {
            heads.resize(entries.size());
            known.resize(entries.size(), 0);
        }
        if (!known[i]) {
            heads[i] = titleHead(i);
            known[i] = 1;
        }
        return heads[i];
    };
    // A sort by date compares every note's date some twenty times: the dates are read
    // once into one array, so a comparison reads two numbers side by side instead of two
    // entries wherever they lie. Only equal dates go on to the titles.
    std::vector<std::int64_t> dates;
    if (Keys::isDate(this->key)) {
        dates.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            dates.push_back((this->key == Key::dateEdited ? entries[i].modified : entries[i].created).nanoseconds);
    }
    const bool ascending = direction == Direction::ascending;
    std::vector<std::size_t> positions(entries.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t i, std::size_t j) {
        if (!dates.empty() && dates[i] != dates[j])
            return ascending ? dates[i] < dates[j] : dates[i] > dates[j];
        return precedes(*this, entries[i], entries[j], [&] {
            if (const TitleHead& a = head(i), &b = head(j); a != b)
                return a < b ? -1 : 1;
            if (const int byKey = key(i).compare(key(j)); byKey != 0)
                return byKey;
            return text::localizedStandardCompare(title(i), title(j), locale);
        });
    });
    return positions;
}

std::size_t NoteSort::hash() const
{
    Hasher h;
    h.addText(Keys::raw(key));
    h.addText(Directions::raw(direction));
    return h.result();
}

StoredNoteSort StoredNoteSort::make(const NoteSort& sort)
{
    return {currentVersion, NoteSort::Keys::raw(sort.key), NoteSort::Directions::raw(sort.direction)};
}

NoteSort StoredNoteSort::noteSort() const { return known().value_or(NoteSort::standard()); }

std::optional<NoteSort> StoredNoteSort::known() const
{
    if (version != currentVersion)
        return std::nullopt;
    const auto k = NoteSort::Keys::fromRaw(key);
    const auto d = NoteSort::Directions::fromRaw(direction);
    if (!k || !d)
        return std::nullopt;
    return NoteSort {*k, *d};
}

QJsonObject StoredNoteSort::toJson() const
{
    return QJsonObject{{QStringLiteral("version"), static_cast<qint64>(version)},
                       {QStringLiteral("key"), key},
                       {QStringLiteral("direction"), direction}};
}

Decoded<StoredNoteSort> StoredNoteSort::fromJson(const QJsonValue& v)
{
    const auto o = json::object(v);
    if (!o)
        return Unexpected(o.error());
    const auto version = json::integer(*o, QStringLiteral("version"));
    if (!version)
        return Unexpected(version.error());
    const auto key = json::string(*o, QStringLiteral("key"));
    if (!key)
        return Unexpected(key.error());
    const auto direction = json::string(*o, QStringLiteral("direction"));
    if (!direction)
        return Unexpected(direction.error());
    return StoredNoteSort{*version, *key, *direction};
}

bool operator==(const StoredNoteSort& a, const StoredNoteSort& b)
{
    return a.version == b.version && text::equal(a.key, b.key) && text::equal(a.direction, b.direction);
}

}  // namespace pennwick
