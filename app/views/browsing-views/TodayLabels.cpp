/*
 * Makes the plain label and the calendar-and-word row that other widgets put into their layouts.
 * Everything made is a child of the given parent, which then owns it.
 */
#include "app/views/browsing-views/TodayLabels.h"

#include "app/models/browsing/TodayTexts.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace pennwick {

QLabel* TodayLabels::plain(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

QWidget* TodayLabels::today(const QFont& font, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // Read once, for the picture and the word alike; a palette set later does not recolour this
    // row.
    const QColor accent = row->palette().color(QPalette::Highlight);
    const int side = QFontMetrics(font).height();
    const qreal ratio = row->devicePixelRatioF();
    // Device pixels, cut to whole ones: a side of 17 at a ratio of 1.5 gives 25. With the ratio
    // set before painting, the symbol is still drawn in a 17 by 17 square.
    QPixmap pixmap(int(side * ratio), int(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, u"calendar", QRectF(0, 0, side, side), accent);
    painter.end();
    auto* icon = new QLabel(row);
    icon->setPixmap(pixmap);

    QLabel* title = TodayLabels::plain(TodayTexts::today(), font, row);
    QPalette tinted = title->palette();
    tinted.setColor(QPalette::WindowText, accent);
    title->setPalette(tinted);

    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addStretch(1);
    return row;
}

}  // namespace pennwick
