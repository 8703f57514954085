#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace pennwick {

// The pieces today's mark and invitation are made of.
namespace TodayLabels {

// A label that shows `text` as it is, never as rich text.
QLabel* plain(const QString& text, const QFont& font, QWidget* parent);
// "Today" after the calendar symbol, both in the accent colour, as tall as the text.
QWidget* today(const QFont& font, QWidget* parent);

}  // namespace TodayLabels

}  // namespace pennwick
