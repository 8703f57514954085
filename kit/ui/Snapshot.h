#pragma once

// A product's screenshot mode: launched with an argument that begins with
// "--snapshot-", it shows fixed sample content instead of the user's data. These
// helpers read such arguments and give the mode a settings file of its own that starts
// empty on every launch.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace pennwick::CorvaloSnapshot {

// Keeps the process's arguments as main() got them, before Qt takes its own out.
void captureArguments(int argc, const char* const* argv);
void setArguments(QStringList arguments);
// The captured arguments (the program path first); Qt's view of them when none were captured.
QStringList arguments();

bool has(const QStringList& arguments, QStringView flag);
bool isActive(const QStringList& arguments);
std::optional<QString> value(const QStringList& arguments, QStringView key);

bool has(QStringView flag);
bool isActive();
std::optional<QString> value(QStringView key);

// The settings file of `suiteName` in `directory`, emptied first. None when the name
// could reach another file (empty, a path, a hidden name) or is the application's own
// settings name, whose file holds the user's settings.
std::unique_ptr<QSettings> defaults(const QString& suiteName, const QString& directory);
// In the application's configuration folder.
std::unique_ptr<QSettings> defaults(const QString& suiteName);

} // namespace pennwick::CorvaloSnapshot
