#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>
#include <utility>

namespace pennwick {

// The type of each entry the program writes into its settings file, by key or by the
// start of a key. Entries it does not know are taken as they are.
struct SettingsEntryTypes {
    QHash<QString, QMetaType::Type> keys;
    QList<std::pair<QString, QMetaType::Type>> prefixes;

    std::optional<QMetaType::Type> typeOf(const QString& key) const;
};

// A settings file the program could not use, and where it went.
struct UnusableSettings {
    enum class Reason { notAFile, tooLarge, damaged };
    Reason reason;
    // Where the file was kept; empty when it could not be moved, and then the path must
    // not be read this run.
    QString keptAs;

    bool movedAside() const { return !keptAs.isEmpty(); }
};

// Looks at the settings file before QSettings does, and moves it aside when QSettings
// would hang on it (a pipe, a device), take seconds over it (a huge file), or silently
// rewrite what it could not read (bytes that are not text, lines that are not entries,
// values of the wrong type). The program then starts with its standard settings.
namespace SettingsFileCheck {

// Settings of a few kilobytes are usual, a window's geometry and eleven small records;
// a megabyte is far beyond any file the program writes and still reads in milliseconds.
inline constexpr qint64 largestFile = 1 << 20;

// Why `bytes` are not a settings file QSettings reads faithfully; none when they are.
std::optional<QString> damage(const QByteArray& bytes);

// The name a file that could not be used is kept under, beside it.
QString keptName(const QString& path, const QDateTime& now);

// Checks the file at `path`, logs and moves it aside when it cannot be used. None when
// it is missing or usable.
std::optional<UnusableSettings> prepare(const QString& path, const SettingsEntryTypes& types, const QDateTime& now);

}  // namespace SettingsFileCheck

}  // namespace pennwick
