#include "app/shell/SymbolIcon.h"

#include "kit/ui/symbols/Symbols.h"

#include <QPainter>
#include <QPixmap>

namespace pennwick {

namespace {
QPixmap drawn(const QString& name, const QColor& color, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, name, QRectF(0, 0, side, side), color);
    return pixmap;
}
}  // namespace

QIcon symbolIcon(const QString& name, const QPalette& palette)
{
    QIcon icon;
    for (int side : {18, 36}) {
        icon.addPixmap(drawn(name, palette.color(QPalette::Active, QPalette::WindowText), side), QIcon::Normal);
        icon.addPixmap(drawn(name, palette.color(QPalette::Disabled, QPalette::WindowText), side), QIcon::Disabled);
    }
    return icon;
}

}  // namespace pennwick
