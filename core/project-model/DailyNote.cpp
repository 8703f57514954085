/*
 * Decides what today's note command does and what the answer to the folder question means, and
 * returns the decision as a value without carrying it out. The caller makes the title from a date
 * and passes it to step, which looks for it among the daily folder's notes and opens, creates or
 * asks. A typed answer goes through folderChoice, which finds an existing folder or describes a
 * new one. Both result types wrap a variant whose alternative is the kind.
 */
#include "core/project-model/DailyNote.h"

#include "core/project-model/ItemName.h"
#include "core/project-model/LibraryState.h"
#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {

bool operator==(const DailyFolderQuestion& a, const DailyFolderQuestion& b)
{
    return text::equal(a.name, b.name) && a.place == b.place;
}

namespace DailyNote {

const QString* Step::title() const
{
    const Create* c = std::get_if<Create>(&value_);
    return c ? &c->title : nullptr;
}

const FolderPath* Step::folder() const
{
    const Create* c = std::get_if<Create>(&value_);
    return c ? &c->in : nullptr;
}

bool operator==(const Step& a, const Step& b)
{
    // Equal kinds are settled first because the accessors below are dereferenced, and they give
    // null for another kind. The kind is the variant's index, so the enumerators and the
    // alternatives must stay in the same order.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Step::Kind::ask:
        return *a.question() == *b.question();
    case Step::Kind::open:
        return *a.note() == *b.note();
    case Step::Kind::create:
        return text::equal(*a.title(), *b.title()) && *a.folder() == *b.folder();
    }
    return false;
}

FolderPath FolderChoice::folder() const
{
    // The path of a new folder is put together on demand from its place and name.
    if (const New* n = std::get_if<New>(&value_))
        return n->in.appending(n->name);
    return std::get<FolderPath>(value_);
}

const QString* FolderChoice::name() const
{
    const New* n = std::get_if<New>(&value_);
    return n ? &n->name : nullptr;
}

const FolderPath* FolderChoice::place() const
{
    const New* n = std::get_if<New>(&value_);
    return n ? &n->in : nullptr;
}

bool operator==(const FolderChoice& a, const FolderChoice& b)
{
    if (a.kind() != b.kind())
        return false;
    if (a.kind() == FolderChoice::Kind::newFolder)
        return text::equal(*a.name(), *b.name()) && *a.place() == *b.place();
    return a.folder() == b.folder();
}

QString title(int year, int month, int day)
{
    // Each arg fills the lowest marker left, so the calls must stay in the order year, month, day.
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString title(Instant date, const QTimeZone& zone)
{
    if (!zone.isValid())
        return title(0, 0, 0);
    // The zone decides the day: 23:30 UTC on 4 March is already 5 March one hour further east.
    const QDate day = date.toDateTime().toTimeZone(zone).date();
    if (!day.isValid())
        return title(0, 0, 0);
    return title(day.year(), day.month(), day.day());
}

bool hasTitle(const NotePath& note, QStringView title) { return text::equal(note.title(), title); }

Step step(const std::optional<FolderPath>& dailyFolder, const QString& todaysTitle, const QString& defaultName,
          const LibraryState& library)
{
    if (!dailyFolder)
        return Step::ask({defaultName, FolderPath::root()});
    const FolderPath& daily = *dailyFolder;

    if (library.folders().contains(daily)) {
        // Titles leave out the extension, so several files can carry today's title.
        std::vector<NotePath> todays;
        for (const NotePath& note : library.notePaths(daily))
            if (hasTitle(note, todaysTitle))
                todays.push_back(note);
        if (todays.empty())
            return Step::create(todaysTitle, daily);
        // The ".md" file of exactly today's title first, then plain text order of the
        // file names, so the choice does not depend on the order notes are held in.
        const QString preferred = todaysTitle + QStringLiteral(".md");
        const auto best = std::min_element(todays.begin(), todays.end(), [&](const NotePath& a, const NotePath& b) {
            const bool aPreferred = text::equal(a.filename, preferred);
            const bool bPreferred = text::equal(b.filename, preferred);
            if (aPreferred != bPreferred)
                return aPreferred;
            return text::less(a.filename, b.filename);
        });
        return Step::open(*best);
    }

    // A daily folder without a name offers nothing to propose, so the question is the same as when
    // none is set. The parent is dereferenced below only once there is a name.
    const std::optional<QString> name = daily.name();
    if (!name)
        return Step::ask({defaultName, FolderPath::root()});
    // Propose the folder again where it was, under its deepest ancestor still there.
    FolderPath place = FolderPath::root();
    const std::vector<FolderPath> ancestors = daily.parent()->ancestors();
    // Walked from the end to meet the deepest first. If A/B/Daily is gone and of its ancestors
    // only A is left, the question proposes Daily in A; if none is found, the place stays the
    // root.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (library.folders().contains(*it)) {
            place = *it;
            break;
        }
    }
    return Step::ask({*name, place});
}

Expected<FolderChoice, WriteFailure> folderChoice(QStringView typedName, const FolderPath& place,
                                                  const LibraryState& library)
{
    // Validation comes before the search, so a refused name fails even if a child bears it. From
    // here on the cleaned name counts, not the typed one.
    const Expected<QString, WriteFailure> cleaned = ItemName::validate(typedName);
    if (!cleaned)
        return Unexpected(cleaned.error());
    // Typing "daily" beside an existing "Daily" picks that folder in its own spelling instead of
    // describing a second one.
    for (const FolderPath& child : library.subfolders(place))
        if (text::equalIgnoringCase(*child.name(), *cleaned))
            return FolderChoice::existing(child);
    return FolderChoice::newFolder(*cleaned, place);
}

}  // namespace DailyNote
}  // namespace pennwick
