#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/text/Instant.h"

#include <QTimeZone>

#include <iterator>
#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

namespace pennwick {

class LibraryState;
struct TodaysNote;

// The row above the notes while the project folder itself is selected: today's note,
// or an invitation to start it.
class TodayRow {
public:
    enum class Kind { note, start };

    static TodayRow note(NoteEntry entry) { return TodayRow(std::move(entry)); }
    static TodayRow start() { return TodayRow(std::monostate{}); }

    // The row above the notes: only while a daily folder is chosen, the project folder
    // itself is selected, no search runs and the library is ready. It shows today's
    // note once the library holds it.
    static std::optional<TodayRow> forListing(const std::optional<TodaysNote>& today, const FolderSelection& selected,
                                              const std::vector<QString>& searchWords, const LibraryState& library);

    Kind kind() const { return value_.index() == 0 ? Kind::note : Kind::start; }
    bool isStart() const { return kind() == Kind::start; }
    const NoteEntry* entry() const { return std::get_if<NoteEntry>(&value_); }

    // The entry's path for a note row.
    std::optional<NotePath> path() const;
    // The note to pin when today's note `opened` is opened or created from this row:
    // it, unless the row shows another note.
    std::optional<NotePath> notePath(const NotePath& opened) const;
    // The notes to list beside the row: today's note leaves the list when the row
    // already shows it under the project folder.
    std::vector<NoteEntry> otherNotes(std::vector<NoteEntry> notes) const;

    friend bool operator==(const TodayRow& a, const TodayRow& b) { return a.value_ == b.value_; }

private:
    explicit TodayRow(NoteEntry e) : value_(std::move(e)) {}
    explicit TodayRow(std::monostate s) : value_(s) {}
    std::variant<NoteEntry, std::monostate> value_;
};

// A row the note list can select.
class ListRow {
public:
    enum class Kind { start, note };

    static ListRow start() { return ListRow(std::monostate{}); }
    static ListRow note(NotePath path) { return ListRow(std::move(path)); }

    Kind kind() const { return value_.index() == 0 ? Kind::start : Kind::note; }
    const NotePath* notePath() const { return std::get_if<NotePath>(&value_); }

    // What the list shows as selected for the library's notes and its own mark on the
    // start row.
    static std::unordered_set<ListRow> selectedRows(const std::unordered_set<NotePath>& notes,
                                                    bool startIsMarked, const std::optional<TodayRow>& today);

    struct Change {
        std::unordered_set<NotePath> notes;
        std::optional<NotePath> pinned;
        bool startIsMarked = false;
        friend bool operator==(const Change&, const Change&) = default;
    };
    // What the user's new choice of rows selects.
    static Change selectionChange(const std::unordered_set<ListRow>& rows, const std::optional<TodayRow>& today);

    std::size_t hash() const;
    friend bool operator==(const ListRow& a, const ListRow& b) { return a.value_ == b.value_; }

private:
    explicit ListRow(std::monostate s) : value_(s) {}
    explicit ListRow(NotePath p) : value_(std::move(p)) {}
    std::variant<std::monostate, NotePath> value_;
};

// The starts of the days from a given instant on, in a time zone: when the today row
// moves on. Endless in practice (it stops where an instant can no longer be formed),
// so it is walked lazily.
class DayStarts {
public:
    DayStarts(Instant date, QTimeZone zone);

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Instant;
        using difference_type = std::ptrdiff_t;
        using pointer = const Instant*;
        using reference = const Instant&;

        iterator() = default;
        const Instant& operator*() const { return *current_; }
        iterator& operator++();
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.current_ == b.current_; }

    private:
        friend class DayStarts;
        iterator(std::optional<Instant> first, QTimeZone zone) : current_(first), zone_(std::move(zone)) {}
        std::optional<Instant> current_;
        QTimeZone zone_;
    };

    iterator begin() const { return iterator(first_, zone_); }
    iterator end() const { return {}; }

    // The start of the day after the day that holds `dayStart`; none past the last
    // instant that can be formed.
    static std::optional<Instant> following(Instant dayStart, const QTimeZone& zone);
    // The start of the day that holds `t`.
    static std::optional<Instant> startOfDay(Instant t, const QTimeZone& zone);

private:
    std::optional<Instant> first_;
    QTimeZone zone_;
};

// Where today's note lives and what it is called.
struct TodaysNote {
    std::optional<FolderPath> folder;  // the daily folder; none when none is chosen
    QString title;                     // today's date as DailyNote::title writes it

    // The start of `date`'s day, then the start of every following day: the today
    // row's refresh schedule.
    static DayStarts dayStart(Instant date, const QTimeZone& zone) { return DayStarts(date, zone); }

    friend bool operator==(const TodaysNote& a, const TodaysNote& b);
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::ListRow);
