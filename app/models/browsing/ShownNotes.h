#pragma once

#include "app/models/browsing/MidnightClock.h"
#include "app/models/browsing/Library.h"
#include "app/models/browsing/ShownRows.h"
#include "core/project-model/NoteListing.h"
#include "core/project-model/TitleKeys.h"
#include "core/project-model/TodaysNote.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace pennwick {

class Preferences;
class Search;

// What the note list and the board show at this moment: one listing, shared by both,
// made again only when something it is made of changes (the library's notes or trash,
// the folder row, the search, the sort, the daily folder, the day). A change of the
// selected notes alone leaves it as it is. When the library changed only single notes,
// the listing is edited in place, each note taken out and put in again at its sorted
// place, giving exactly what making it anew would give.
class ShownNotes final : public QObject {
    Q_OBJECT

public:
    ShownNotes(Library& library, Search& search, Preferences& preferences, MidnightClock& clock,
               QString projectName, QObject* parent = nullptr);

    const ShownListing& listing() const { return rows_.listing(); }
    // Whether rows are still to come after the listing's last: many notes added at once
    // (a search's hits) come a batch at each turn of the event loop, so the window keeps
    // answering. The listing and the rows in hand always agree.
    bool rowsToCome() const { return filling_.has_value(); }
    // The listing's rows, today's row first: what the list and the board show, held once
    // for both, in the listing itself.
    const ShownRows& rows() const { return rows_; }
    const TodaysNote& todaysNote() const { return today_; }
    const QString& projectName() const { return projectName_; }
    void setProjectName(QString name);

    // Whether rows and cards name the folder of their notes: in the Trash and while searching.
    bool showsPlaces() const;
    // The folder line of a note: where a trashed note came from, or a search hit's own
    // folder, by its name; the project folder goes by the project's name.
    std::optional<QString> place(const NotePath& note) const;

    // The present the rows' dates are told from and today's note is opened at; the
    // screenshot mode and tests fix it.
    QDateTime now() const { return now_(); }
    void setNow(std::function<QDateTime()> now) { now_ = std::move(now); }

    Library& library() const { return library_; }
    Search& search() const { return search_; }
    Preferences& preferences() const { return preferences_; }

signals:
    // `edits` are the note edits that led from the previous listing to this one, in
    // order, its today row keeping its identity and its message unchanged; none when the
    // listing was made anew.
    void listingChanged(const std::optional<std::vector<pennwick::ListingEdit>>& edits);
    // Around a listing made anew: the rows are replaced between the two.
    void rowsAboutToBeReplaced();
    void rowsReplaced();
    // Around a listing put in a new order, its rows and every other part of it the same:
    // the rows are moved between the two, the row at `order[i]` of the listing's notes
    // to place i. The listing then changes as one made anew.
    void rowsAboutToBeReordered();
    void rowsReordered(const std::vector<std::size_t>& order);
    // Around each edit of a listing edited in place: the rows take it between the two.
    void rowAboutToBeEdited(const pennwick::ListingEdit& edit);
    void rowEdited(const pennwick::ListingEdit& edit);
    // Around notes added after the listing's last, all else the same: the rows take
    // `count` new rows at their end between the two. The listing then changes as one
    // made anew.
    void rowsAboutToBeAppended(std::size_t count);
    void rowsAppended();
    // Around notes coming in among the others, all else the same: the rows take the
    // `runs` between the two, in order, each run's place counted with the runs before it
    // in and those after it not yet. The listing then changes as one made anew.
    void rowsAboutToBeInserted();
    void rowsInserted(const std::vector<pennwick::RowRun>& runs);
    // The places follow the search and the project's name without the listing changing.
    void placesChanged();

private:
    void rebuild();
    void resort();
    void takeStateChange(const LibraryChange& change);
    bool editInPlace(const std::vector<NotePath>& touched);
    void insertComing(std::vector<NoteEntry> coming);
    bool insertFromListing(const NoteSort& sort, const NoteListing& listing, const std::optional<NotePath>& apart);
    void insertPlaced(std::vector<NoteEntry> coming, const std::vector<std::size_t>& places);
    void publish(NoteListing listing);
    // Appends the first batch of the notes `listing` has after the listing in hand, and
    // leaves the rest for the next turns.
    void appendRows(NoteListing listing);
    // The rows still to come, all at once: before anything edits or reorders the listing.
    void finishRows();
    // Whether `listing` is the listing in hand with notes added after its last.
    bool extends(const NoteListing& listing) const;

    Library& library_;
    Search& search_;
    Preferences& preferences_;
    MidnightClock& clock_;
    QString projectName_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    FolderSelection folder_;
    TodaysNote today_;
    NoteSort sort_;
    ShownRows rows_;
    TitleKeys titleKeys_;
    // Of the search being listed, made from the library's notes as they are: forgotten
    // with every change of the library's state.
    std::optional<SearchTitleMatches> titleMatches_;
    bool read_ = false;  // the library has read the whole project
    // The listing the rows are filling up to, while rows are still to come.
    std::optional<NoteListing> filling_;
    QTimer fillingTurn_;
    // Gives the heap back a while after the project is read.
    QTimer releasing_;
};

}  // namespace pennwick
