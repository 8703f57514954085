/*
 * Turns gallery widgets into PNG files at double resolution. renderAll builds each surface anew
 * for light and for dark, gives it the palette and passes it to renderToPng, which lays it out off
 * screen, paints it and saves it. One failed file is reported and counted, and the run goes on
 * with the next.
 */
#include "kit/gallery/Render.h"

#include "kit/gallery/Surfaces.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QTextStream>
#include <QWidget>

#include <memory>

namespace pennwick::gallery {

bool renderToPng(QWidget* widget, const QString& path)
{
    // Has to be set before show(), which then polishes the widget and activates its layouts
    // without opening a window.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    // adjustSize() would cap a window at a share of the (small, offscreen) screen.
    QSize size = widget->sizeHint().expandedTo(widget->minimumSizeHint());
    // Wrapped text can need more height than the hint says: with a hint of 400 x 300 and 340
    // needed at width 400, the height becomes 340.
    if (widget->hasHeightForWidth())
        size.setHeight(std::max(size.height(), widget->heightForWidth(size.width())));
    widget->resize(size);
    // Lets posted layout and palette events run, so that the size read next and the painting are
    // final.
    QApplication::processEvents();
    constexpr qreal kScale = 2;
    // A widget of 400 x 300 gets 800 x 600 pixels; the ratio set next makes painting still use the
    // widget's own coordinates.
    QPixmap pixmap(widget->size() * kScale);
    pixmap.setDevicePixelRatio(kScale);
    // A new pixmap holds undefined pixels, which would show wherever the widget paints nothing.
    pixmap.fill(Qt::transparent);
    widget->render(&pixmap);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an early
    // return leaves an existing picture as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!pixmap.save(&file, "PNG"))
        return false;
    // Flushed first: the commit does not see the error of bytes it still had to write.
    return file.flush() && file.commit();
}

int renderAll(const QString& directory)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(directory)) {
        err << "cannot make " << directory << "\n";
        return 1;
    }
    int failures = 0;
    for (const Surface& surface : surfaces())
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            std::unique_ptr<QWidget> widget(surface.make());
            // Set after the surface is built, so widgets must react to a palette change to come
            // out in the right scheme.
            widget->setPalette(kitPalette(scheme));
            const QString name = surface.name + (scheme == ColorScheme::dark ? "-dark.png" : "-light.png");
            const QString path = QDir(directory).filePath(name);
            if (!renderToPng(widget.get(), path)) {
                err << "cannot write " << path << "\n";
                ++failures;
            }
        }
    return failures;
}

} // namespace pennwick::gallery
