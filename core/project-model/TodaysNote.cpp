/*
 * Decides what the row for today's note shows, translates between list rows and selected notes,
 * and finds the instants at which the day changes. TodayRow::forListing builds the row;
 * ListRow::selectedRows and ListRow::selectionChange then use it in opposite directions, from
 * selection to rows and back. DayStarts steps from one day start to the next, and an empty instant
 * marks its end.
 */
#include "core/project-model/TodaysNote.h"

#include "core/project-model/DailyNote.h"
#include "core/project-model/LibraryState.h"
#include "core/text/Text.h"

namespace pennwick {

bool operator==(const TodaysNote& a, const TodaysNote& b)
{
    return a.folder == b.folder && text::equal(a.title, b.title);
}

std::optional<TodayRow> TodayRow::forListing(const std::optional<TodaysNote>& today, const FolderSelection& selected,
                                             const std::vector<QString>& searchWords, const LibraryState& library)
{
    const bool rootSelected = selected.folderPath() && selected.folderPath()->isRoot();
    if (!today || !today->folder || !rootSelected || !searchWords.empty() ||
        library.phase().kind() != LibraryState::Phase::Kind::ready)
        return std::nullopt;
    const DailyNote::Step step = DailyNote::step(today->folder, today->title, {}, library);
    // A step that names no note, or one the library does not hold, falls through to the start row.
    if (const NotePath* p = step.note())
        if (const NoteEntry* found = library.notes().find(*p))
            return TodayRow::note(*found);
    return TodayRow::start();
}

std::optional<NotePath> TodayRow::path() const
{
    if (const NoteEntry* e = entry())
        return e->path;
    return std::nullopt;
}

std::optional<NotePath> TodayRow::notePath(const NotePath& opened) const
{
    const NoteEntry* e = entry();
    // A start row has no entry and so agrees with whichever note was opened.
    if (!e || e->path == opened)
        return opened;
    return std::nullopt;
}

std::vector<NoteEntry> TodayRow::otherNotes(std::vector<NoteEntry> notes) const
{
    const NoteEntry* e = entry();
    // Only an entry directly in the project folder is removed; for one in a subfolder such as
    // Daily the list comes back unchanged.
    if (!e || !e->path.folder.isRoot())
        return notes;
    std::erase_if(notes, [&](const NoteEntry& n) { return n.path == e->path; });
    return notes;
}

std::size_t ListRow::hash() const
{
    Hasher h;
    // The index separates the start row from note rows; equal rows hash alike, as the unordered
    // sets require.
    h.add(value_.index());
    if (const NotePath* p = notePath())
        h.add(p->hash());
    return h.result();
}

std::unordered_set<ListRow> ListRow::selectedRows(const std::unordered_set<NotePath>& notes, bool startIsMarked,
                                                  const std::optional<TodayRow>& today)
{
    // Selected notes win over the mark, which also lapses once the today row shows a note.
    if (notes.empty() && startIsMarked && today && today->isStart())
        return {ListRow::start()};
    std::unordered_set<ListRow> rows;
    for (const NotePath& p : notes)
        rows.insert(ListRow::note(p));
    return rows;
}

ListRow::Change ListRow::selectionChange(const std::unordered_set<ListRow>& rows, const std::optional<TodayRow>& today)
{
    Change change;
    for (const ListRow& row : rows)
        if (const NotePath* p = row.notePath())
            change.notes.insert(*p);
    if (today)
        if (const std::optional<NotePath> shown = today->path(); shown && change.notes.contains(*shown))
            change.pinned = shown;
    // The start row counts only when chosen alone; together with a note row, just the note is
    // selected.
    change.startIsMarked = rows.size() == 1 && rows.begin()->kind() == Kind::start;
    return change;
}

// `first_` is declared before `zone_`, so `startOfDay` reads `zone` before it is moved from. Keep
// that member order.
DayStarts::DayStarts(Instant date, QTimeZone zone) : first_(startOfDay(date, zone)), zone_(std::move(zone)) {}

std::optional<Instant> DayStarts::startOfDay(Instant t, const QTimeZone& zone)
{
    if (!zone.isValid())
        return std::nullopt;
    // The date is taken in `zone`, and its start need not be midnight where a clock change skips
    // that hour.
    return Instant::fromDateTime(t.toDateTime().toTimeZone(zone).date().startOfDay(zone));
}

std::optional<Instant> DayStarts::following(Instant dayStart, const QTimeZone& zone)
{
    if (!zone.isValid())
        return std::nullopt;
    const QDate day = dayStart.toDateTime().toTimeZone(zone).date();
    // A zone may skip a whole day (Samoa skipped 30 December 2011): take the next day
    // that has a start.
    for (int ahead = 1; ahead <= 3; ++ahead) {
        // Requiring a later instant keeps the walk from standing still or going back.
        const std::optional<Instant> next = Instant::fromDateTime(day.addDays(ahead).startOfDay(zone));
        if (next && *next > dayStart)
            return next;
    }
    return std::nullopt;
}

DayStarts::iterator& DayStarts::iterator::operator++()
{
    // At the end `current_` is empty, so further steps change nothing and the iterator stays equal
    // to `end()`.
    if (current_)
        current_ = following(*current_, zone_);
    return *this;
}

}  // namespace pennwick
