#pragma once

// The application's style, but for the few standard icons a first window builds and
// seldom shows: the toolbar's overflow arrow and a field's clear button. Qt reads those
// pictures from files as the toolbar or field is made, and reading any picture file loads
// every image-format plugin there is; here each is read when it is first drawn, so a
// window whose toolbar fits and whose fields are empty reads none. Every other look is
// the base style's. An icon from a file can be deferred the same way.

#include <QIcon>

class QStyle;

namespace pennwick::DeferredIcons {

// Makes the application's style one that defers those icons, over the style it has now.
// Call before the first window is made.
void install();

// A style over `base` (which it owns) that defers them.
QStyle* over(QStyle* base);

// The icon in the file at `path`, read the first time its pictures are wanted. The
// application's own icon is one: reading a scalable picture loads the plugins that draw
// it, and a window on a platform that shows no window icons never asks.
QIcon fromFile(const QString& path);

}  // namespace pennwick::DeferredIcons
