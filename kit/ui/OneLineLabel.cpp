/*
 * A label that shortens its text while painting, so the stored text stays whole and is fitted
 * afresh to the current width at each paint.
 */
#include "kit/ui/OneLineLabel.h"

#include "kit/ui/KitDrawing.h"

#include <QPainter>

namespace pennwick {

OneLineLabel::OneLineLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // Markup in the text is shown as typed.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize OneLineLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // Lets a layout squeeze the label down to the ellipsis instead of holding room for the full
    // text.
    return {metrics.horizontalAdvance(QStringLiteral("…")), metrics.height()};
}

bool OneLineLabel::isElided() const
{
    return QFontMetrics(font()).horizontalAdvance(text()) > contentsRect().width();
}

void OneLineLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(Qt::AlignVCenter | Qt::AlignLeft) | Qt::TextSingleLine, shown);
}

}  // namespace pennwick
