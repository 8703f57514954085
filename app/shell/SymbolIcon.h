#pragma once

#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>

namespace pennwick {

// One of the kit's symbols as a toolbar icon, drawn in the palette's text colour and
// dimmed when its action is disabled.
QIcon symbolIcon(const QString& name, const QPalette& palette);
// One picture of such an icon: the symbol filling a square of `side` pixels.
QPixmap symbolPixmap(const QString& name, const QColor& color, int side);

}  // namespace pennwick
