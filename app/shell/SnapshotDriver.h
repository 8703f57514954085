#pragma once

#include "app/shell/NotebookPanes.h"

#include <qcoro/qcorotask.h>

#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace pennwick {

class AppModel;
class Library;

// The screenshot mode: launched with "--snapshot-…" arguments, the application sets up
// sample content from them and, given "--snapshot-file", draws one surface into a PNG
// file and ends.
namespace Snapshot {

// Views the mode can draw besides the window; a sheet not given cannot be drawn.
struct Surfaces {
    NotebookPanes panes;
    std::function<QWidget*(AppModel& model)> preferences;
    std::function<QWidget*(AppModel& model)> dailySheet;
    std::function<QWidget*(AppModel& model)> nameSheet;
};

// The decimal integer of the excerpt-lines option: an optional sign, then digits only.
std::optional<long long> parseInteger(const QString& text);
// The titles of "--snapshot-note": split at commas, empty pieces dropped, spaces kept.
QStringList titles(const QString& value);

// Sets the model up from `arguments`; when a surface is drawn, hands the exit status to
// `finish` (0 when the PNG was written, 1 otherwise) instead of returning normally.
QCoro::Task<void> run(AppModel& model, Surfaces surfaces, QStringList arguments, std::function<void(int)> finish);

// Selects the notes with these titles once the library has read the project.
QCoro::Task<void> selectNotesNamed(QStringList titles, Library& library);

// Draws `content` (taken over) at `size`, or at its own size, after a short settling
// wait; writes the PNG atomically to `path`, or to standard output for "-".
QCoro::Task<bool> render(QWidget* content, std::optional<QSize> size, QString path, bool dark);

}  // namespace Snapshot
}  // namespace pennwick
