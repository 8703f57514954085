/*
 * Paints the application's window icon into a fixed square that lets mouse events through; the
 * icon is looked up at each paint, so a changed one shows on the next.
 */
#include "kit/ui/AppIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

namespace pennwick {

AppIcon::AppIcon(qreal size, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(qRound(size), qRound(size));
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppIcon::paintEvent(QPaintEvent*)
{
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Requested at the screen's pixel ratio to stay sharp; a smaller pixmap is stretched.
    const QPixmap pixmap = icon.pixmap(size(), devicePixelRatioF());
    painter.drawPixmap(rect(), pixmap);
}

} // namespace pennwick
