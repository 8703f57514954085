#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace pennwick {

// What the screens shown instead of the notebook share: a centred column of wrapping
// texts and one prominent button.
namespace StartScreenLayout {

// The column of `screen`'s content, at most `maximumWidth` wide, its items `spacing` apart.
QVBoxLayout* column(QWidget* screen, int maximumWidth, int spacing);
QLabel* centredText(const QString& text, QWidget* parent);
QPushButton* prominentButton(const QString& text, QWidget* parent);
// Grows without limit and keeps `column` centred in `screen`.
void centre(QWidget* screen, QWidget* column);

}  // namespace StartScreenLayout

}  // namespace pennwick
