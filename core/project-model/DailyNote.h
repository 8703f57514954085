#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"
#include "core/text/Instant.h"

#include <QTimeZone>

#include <optional>
#include <variant>

namespace pennwick {

class LibraryState;

// What the daily-folder question proposes: a folder name and where it would be made.
struct DailyFolderQuestion {
    QString name;
    FolderPath place;
    friend bool operator==(const DailyFolderQuestion& a, const DailyFolderQuestion& b);
};

// One note a day, named by its date, in the folder the user chose.
namespace DailyNote {

// What today's note command does.
class Step {
public:
    enum class Kind { ask, open, create };

    static Step ask(DailyFolderQuestion question) { return Step(std::move(question)); }
    static Step open(NotePath note) { return Step(std::move(note)); }
    static Step create(QString title, FolderPath in) { return Step(Create{std::move(title), std::move(in)}); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const DailyFolderQuestion* question() const { return std::get_if<DailyFolderQuestion>(&value_); }
    const NotePath* note() const { return std::get_if<NotePath>(&value_); }
    // The title and folder of `create`.
    const QString* title() const;
    const FolderPath* folder() const;

    friend bool operator==(const Step& a, const Step& b);

private:
    struct Create {
        QString title;
        FolderPath in;
    };
    explicit Step(DailyFolderQuestion q) : value_(std::move(q)) {}
    explicit Step(NotePath p) : value_(std::move(p)) {}
    explicit Step(Create c) : value_(std::move(c)) {}
    std::variant<DailyFolderQuestion, NotePath, Create> value_;
};

// What the answer to the daily-folder question means.
class FolderChoice {
public:
    enum class Kind { existing, newFolder };

    static FolderChoice existing(FolderPath folder) { return FolderChoice(std::move(folder)); }
    static FolderChoice newFolder(QString name, FolderPath in) { return FolderChoice(New{std::move(name), std::move(in)}); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    // The folder of `existing`; for a new folder, the folder it will be.
    FolderPath folder() const;
    // The name and place of a new folder.
    const QString* name() const;
    const FolderPath* place() const;

    friend bool operator==(const FolderChoice& a, const FolderChoice& b);

private:
    struct New {
        QString name;
        FolderPath in;
    };
    explicit FolderChoice(FolderPath f) : value_(std::move(f)) {}
    explicit FolderChoice(New n) : value_(std::move(n)) {}
    std::variant<FolderPath, New> value_;
};

// The Gregorian date of `date` in `zone` as year-month-day ("2024-03-05"), the year in
// at least four digits. An invalid zone reads no date: "0000-00-00".
QString title(Instant date, const QTimeZone& zone);
QString title(int year, int month, int day);

// Whether the note's title (its file name without the extension) is `title`, letter
// case counting.
bool hasTitle(const NotePath& note, QStringView title);

// What today's note command does with the daily folder (none when unset), today's title
// and the library.
Step step(const std::optional<FolderPath>& dailyFolder, const QString& todaysTitle, const QString& defaultName,
          const LibraryState& library);

// The daily folder the typed name means in `place`: an existing child of that name in
// any letter case, else a new folder; a name the rules refuse fails.
Expected<FolderChoice, WriteFailure> folderChoice(QStringView typedName, const FolderPath& place,
                                                  const LibraryState& library);

}  // namespace DailyNote

}  // namespace pennwick
