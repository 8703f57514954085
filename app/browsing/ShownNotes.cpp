/*
 * Builds the listing shown to the user from the library, the search, the preferences and the
 * current day. Signals from each of them lead to rebuild, which makes the whole listing anew and
 * emits listingChanged only if it differs. Folder labels also depend on the search and the
 * project's name, so they have a signal of their own, placesChanged, which can come while the
 * listing stays equal.
 */
#include "app/browsing/ShownNotes.h"

#include "app/preferences/Preferences.h"
#include "app/project-models/Search.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/DailyNote.h"

namespace pennwick {

std::vector<ShownItem> ShownItem::of(const NoteListing& listing)
{
    std::vector<ShownItem> items;
    items.reserve(listing.notes.size() + 1);
    if (listing.today) {
        // If today's note exists, its row carries the entry and today's mark; if not, a start row
        // without an entry takes its place.
        if (const NoteEntry* entry = listing.today->entry())
            items.push_back({ListRow::note(entry->path), *entry, true});
        else
            items.push_back({ListRow::start(), std::nullopt, false});
    }
    for (const NoteEntry& entry : listing.notes)
        items.push_back({ListRow::note(entry.path), entry, false});
    return items;
}

ShownNotes::ShownNotes(Library& library, Search& search, Preferences& preferences, MidnightClock& clock,
                       QString projectName, QObject* parent)
    : QObject(parent), library_(library), search_(search), preferences_(preferences), clock_(clock),
      projectName_(std::move(projectName)), folder_(library.selection().folder)
{
    connect(&library_, &Library::stateChanged, this, &ShownNotes::rebuild);
    connect(&library_, &Library::trashChanged, this, &ShownNotes::rebuild);
    connect(&library_, &Library::selectionChanged, this, [this] {
        // Choosing other notes in the same folder signals too; comparing with the remembered
        // folder avoids a needless rebuild.
        if (library_.selection().folder == folder_)
            return;
        folder_ = library_.selection().folder;
        rebuild();
        emit placesChanged();
    });
    connect(&search_, &Search::stateChanged, this, [this] {
        // The listing is rebuilt first, so that whoever redraws places already finds the new rows.
        rebuild();
        emit placesChanged();
    });
    connect(&preferences_, &Preferences::noteSortChanged, this, &ShownNotes::rebuild);
    connect(&preferences_, &Preferences::dailyFolderChanged, this, &ShownNotes::rebuild);
    connect(&clock_, &MidnightClock::dayChanged, this, &ShownNotes::rebuild);
    rebuild();
}

void ShownNotes::setProjectName(QString name)
{
    if (name == projectName_)
        return;
    projectName_ = std::move(name);
    emit placesChanged();
}

bool ShownNotes::showsPlaces() const
{
    return ProjectTrash::showsFolders(search_.state(), library_.selection().folder);
}

std::optional<QString> ShownNotes::place(const NotePath& note) const
{
    const std::optional<FolderPath> folder = ProjectTrash::originalFolder(note, search_.state());
    if (!folder)
        return std::nullopt;
    // A folder without a name of its own is labelled with the project's name.
    return folder->name().value_or(projectName_);
}

void ShownNotes::rebuild()
{
    const QDate day = clock_.today();
    // Set before the comparison below, so today_ is up to date even when the listing turns out
    // equal.
    today_ = TodaysNote{preferences_.values().dailyFolder, DailyNote::title(day.year(), day.month(), day.day())};
    NoteListing listing = NoteListing::make(library_.selection().folder, search_.state(), preferences_.values().noteSort,
                                            today_.folder, today_.title, library_.trash().notes, library_.state());
    if (listing == listing_)
        return;
    listing_ = std::move(listing);
    emit listingChanged();
}

}  // namespace pennwick
