#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

namespace pennwick {

// One of the kit's symbols as a toolbar icon, drawn in the palette's text colour and
// dimmed when its action is disabled.
QIcon symbolIcon(const QString& name, const QPalette& palette);

}  // namespace pennwick
