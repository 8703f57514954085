#pragma once

// A window that shows one kit surface at twice its size on a transparent background,
// ready to be captured. Clicks, keys and scrolling never reach the surface, so taking
// the picture cannot change it; pointer movement still does, for hover states.

#include "kit/ui/Brand.h"

#include <QEvent>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

namespace pennwick {

class KeyableWindow : public QWidget {
public:
    explicit KeyableWindow(QWidget* parent = nullptr);

    // The input the window swallows before its widgets see it.
    static bool dropsEvent(QEvent::Type type);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
};

namespace CorvaloSnapshot {

enum class Surface { menu, welcome };

inline constexpr qreal scale = 2;

qreal cornerRadius(Surface surface);
QString windowTitle(const CorvaloBrand& brand);

// Shows `content` (taken over by the window) in a new snapshot window, which becomes the
// current one in place of any earlier one, and returns it.
KeyableWindow* show(QWidget* content, const CorvaloBrand& brand, Surface surface);
KeyableWindow* currentWindow();

// Centres the window on the sharpest screen.
void place(QWidget* window);

// The first of the screens with the highest pixel ratio; none without screens.
std::optional<qsizetype> sharpestScreen(const QList<qreal>& pixelRatios);
QPointF centredOrigin(const QRectF& visibleFrame, const QSizeF& windowSize);

} // namespace CorvaloSnapshot

} // namespace pennwick
