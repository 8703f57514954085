/*
 * Turns the rows chosen in the list into a library selection and back. A choice is split in two:
 * its notes go to the library, while a mark for the invitation row is kept here. The selected rows
 * are worked out afresh from both, and from today's entry in the listing, whenever they are asked
 * for. Opening, renaming and deleting are passed on to the actions.
 */
#include "app/models/browsing/NoteListChoice.h"

#include "app/models/browsing/Library.h"
#include "app/models/browsing/NoteActions.h"
#include "app/models/browsing/ShownNotes.h"

#include <algorithm>

namespace pennwick {

NoteListChoice::NoteListChoice(ShownNotes& shown, NoteActions& actions, QObject* parent)
    : QObject(parent), shown_(shown), actions_(actions)
{
    connect(&shown_.library(), &Library::selectionChanged, this, &NoteListChoice::selectedRowsChanged);
    // The rows also depend on the listing's today entry, so they can change while the library's
    // selection stays the same.
    connect(&shown_, &ShownNotes::listingChanged, this, &NoteListChoice::selectedRowsChanged);
}

std::unordered_set<ListRow> NoteListChoice::selectedRows() const
{
    return ListRow::selectedRows(shown_.library().selection().notes, startIsMarked_, shown_.listing().today);
}

void NoteListChoice::choose(const std::unordered_set<ListRow>& rows)
{
    const ListRow::Change change = ListRow::selectionChange(rows, shown_.listing().today);
    const bool wasMarked = startIsMarked_;
    // Set before the library is told, because its signal makes listeners read the rows, mark
    // included. The invitation chosen together with a note makes two rows, so the mark is false.
    startIsMarked_ = rows.size() == 1 && rows.contains(ListRow::start());
    Library& library = shown_.library();
    // A copy, to compare with once select() has run.
    const Selection before = library.selection();
    library.select(Selection::make(before.folder, change.notes, change.pinned));
    // The library is silent when its selection stays; the invitation's mark still moved.
    if (library.selection() == before && wasMarked != startIsMarked_)
        emit selectedRowsChanged();
}

void NoteListChoice::setStartIsMarked(bool marked)
{
    if (marked == startIsMarked_)
        return;
    startIsMarked_ = marked;
    emit selectedRowsChanged();
}

void NoteListChoice::openToday(const QDateTime& now)
{
    setStartIsMarked(false);
    actions_.openTodaysNote(now);
}

bool NoteListChoice::pressReturn(const QDateTime& now)
{
    const std::unordered_set<ListRow> shown = selectedRows();
    if (shown.size() == 1 && shown.contains(ListRow::start())) {
        openToday(now);
        return true;
    }
    const std::optional<NotePath> note = shown_.library().selection().singleNote();
    // The empty check must come first, as the next one dereferences the note.
    if (!note || !ProjectItem::note(*note).isOrganizable() || !actions_.canOrganize())
        return false;
    actions_.askToRename(*note);
    return true;
}

std::vector<NotePath> NoteListChoice::selectedNotes() const
{
    const auto& notes = shown_.library().selection().notes;
    std::vector<NotePath> sorted(notes.begin(), notes.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void NoteListChoice::deleteSelected()
{
    std::vector<NotePath> notes = selectedNotes();
    if (!notes.empty())
        actions_.deleteNotes(notes);
}

std::vector<ProjectItem> NoteListChoice::dragItems() const
{
    std::vector<ProjectItem> items;
    // The temporary vector lives until the loop ends, so its paths can be moved out.
    for (NotePath& note : selectedNotes())
        items.push_back(ProjectItem::note(std::move(note)));
    return items;
}

std::vector<NotePath> NoteListChoice::menuNotes(const std::unordered_set<ListRow>& rows)
{
    std::vector<NotePath> notes;
    // Rows without a path are skipped, so the result may be empty.
    for (const ListRow& row : rows)
        if (const NotePath* path = row.notePath())
            notes.push_back(*path);
    std::sort(notes.begin(), notes.end());
    return notes;
}

}  // namespace pennwick

#include "moc_NoteListChoice.cpp"
