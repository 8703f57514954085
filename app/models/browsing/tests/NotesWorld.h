#pragma once

#include "app/models/browsing/MidnightClock.h"
#include "app/models/browsing/Library.h"
#include "app/models/browsing/NoteActions.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-models/Search.h"
#include "core/project-model/DailyNote.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"

#include <QTimeZone>

#include <memory>
#include <vector>

namespace pennwick::testing {

// What the list and the board asked of the organizer.
struct RecordedActions final : NoteActions {
    bool organizable = true;
    std::vector<QDateTime> todayOpened;
    std::vector<NotePath> renamed;
    std::vector<std::vector<NotePath>> deleted;

    bool canOrganize() const override { return organizable; }
    void openTodaysNote(const QDateTime& now) override { todayOpened.push_back(now); }
    void askToRename(const NotePath& note) override { renamed.push_back(note); }
    void deleteNotes(const std::vector<NotePath>& notes) override { deleted.push_back(notes); }
};

// A library read from a handful of notes, with the search, the preferences and a fixed
// day around it: what the note list and the board are built on.
struct NotesWorld {
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 12, 14), QTime(10, 0), QTimeZone::utc()); }
    static FolderPath folder(QStringList components) { return FolderPath(std::move(components)); }
    static NotePath root(const QString& file) { return NotePath(FolderPath::root(), file); }
    static NoteEntry entry(FolderPath in, const QString& file, int minutesAgo, const QString& excerpt = {},
                           NoteColor color = NoteColor::none)
    {
        const Instant at = *Instant::fromDateTime(fixedNow().addSecs(-60 * qint64(minutesAgo)));
        return NoteEntry(NotePath(std::move(in), file), at, std::nullopt, NotePreview::text(excerpt), color);
    }
    static QString todaysFile() { return DailyNote::title(2026, 12, 14) + QStringLiteral(".md"); }

    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    Preferences preferences{PreferencesReach::shared, defaults, store, identity};
    Library library;
    Search search;
    // The present as the clock and the views see it; a test may move it on.
    QDateTime current = fixedNow();
    MidnightClock clock{[this] { return current; }, [] { return QTimeZone::utc(); }};
    RecordedActions actions;
    std::unique_ptr<ShownNotes> shown;

    // The project folder holds `rootNotes`, the folder Work holds `workNotes`.
    NotesWorld(std::vector<NoteEntry> rootNotes, std::vector<NoteEntry> workNotes = {}, QString projectName = QStringLiteral("Notes"))
    {
        library.apply(LibraryEvent::folderRead(FolderPath::root(),
                                               FolderContents{{QStringLiteral("Work")}, std::move(rootNotes), {}}));
        library.apply(LibraryEvent::folderRead(folder({"Work"}), FolderContents{{}, std::move(workNotes), {}}));
        library.apply(LibraryEvent::loaded());
        shown = std::make_unique<ShownNotes>(library, search, preferences, clock, std::move(projectName));
        shown->setNow([this] { return current; });
    }

    void selectFolder(FolderSelection folder) { library.select(Selection(std::move(folder))); }
    const Selection& selection() const { return library.selection(); }
};

}  // namespace pennwick::testing
