#pragma once

// Writes gallery surfaces to PNG files without a screen.

#include "kit/ui/ColorScheme.h"

#include <QString>

class QWidget;

namespace pennwick::gallery {

// Renders at twice the widget's size. False, with nothing written, when the file
// cannot be saved.
bool renderToPng(QWidget* widget, const QString& path);

// Every surface in light and dark as "<surface>-<scheme>.png" in `directory`.
// Returns the number of files that failed.
int renderAll(const QString& directory);

} // namespace pennwick::gallery
