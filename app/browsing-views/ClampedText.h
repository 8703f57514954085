#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace pennwick {

// A text wrapped into at most a number of lines, the last shown line cut with an
// ellipsis when the text goes on. The first `leadLength` characters may take a colour of
// their own (a row's date before its excerpt).
struct ClampedText {
    QString text;
    QFont font;
    int maxLines = 1;
    int leadLength = 0;

    // How many lines the text takes in `width`, at most `maxLines`; 0 for no text.
    int lineCount(double width) const;
    double height(double width) const;
    void paint(QPainter& painter, QPointF topLeft, double width, const QColor& color,
               const QColor& leadColor = {}) const;
    // The distance from the top of the first line to its baseline.
    double ascent() const;
};

}  // namespace pennwick
