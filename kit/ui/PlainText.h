#pragma once

// Text that comes from outside (names, versions, titles) is shown as written: labels
// never interpret it as rich text, and action texts never turn "&" into a mnemonic.

#include <QString>

class QLabel;
class QWidget;

namespace pennwick {

QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);

// For QAction and button texts: "&" doubled, so "Notes & Ideas" shows its ampersand.
QString actionText(const QString& text);

} // namespace pennwick
