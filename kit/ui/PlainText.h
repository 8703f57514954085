#pragma once

// Text that comes from outside (names, versions, titles) is shown as written: labels
// never interpret it as rich text, and action texts never turn "&" into a mnemonic.

#include "kit/ui/ColorScheme.h"

#include <QString>

class QLabel;
class QWidget;

namespace pennwick {

QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
// A plain label that wraps onto further lines instead of cutting its text.
QLabel* wrappingLabel(const QString& text, QWidget* parent = nullptr);
// Shows the label in the brand's secondary colour of `scheme`.
void dimLabel(QLabel* label, ColorScheme scheme);

// For QAction and button texts: "&" doubled, so "Notes & Ideas" shows its ampersand.
QString actionText(const QString& text);

} // namespace pennwick
