/*
 * Presents a content widget, scaled, in a frameless window that drops the user's input. The
 * content goes into a rounded surface, the surface into a graphics scene through a proxy, and the
 * scene into a view that fills the window. The window is then centred on the screen with the
 * highest pixel ratio. One window is current at a time: showing another closes the one before it.
 */
#include "kit/ui/SnapshotWindow.h"

#include "kit/ui/ColorScheme.h"
#include "kit/ui/KeyboardFocus.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace pennwick {

KeyableWindow::KeyableWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Lets the desktop show through wherever the content paints nothing, such as outside the
    // rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

bool KeyableWindow::dropsEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    // Other events, such as expose and close, must pass, or the window could not be painted or
    // closed.
    default:
        return false;
    }
}

bool KeyableWindow::event(QEvent* event)
{
    // The native window exists only once the widget has been created and can be replaced later, so
    // the filter is put in place again at both events.
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
        watchWindow();
    return QWidget::event(event);
}

void KeyableWindow::watchWindow()
{
    // Input arrives at the native window first; stopping it there keeps it from every
    // widget inside, however it would be routed.
    if (QWindow* window = windowHandle()) {
        // Removing a filter that is not installed does nothing, so repeated calls leave exactly
        // one in place.
        window->removeEventFilter(this);
        window->installEventFilter(this);
    }
}

bool KeyableWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && dropsEvent(event->type()))
        return true;
    return QWidget::eventFilter(watched, event);
}

namespace {
// The surface on the window's background, in a rounded rectangle.
class SnapshotSurface : public QWidget {
public:
    SnapshotSurface(QWidget* content, qreal radius)
        : radius_(radius)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the content a child of the surface, which then deletes it.
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(rect(), radius_, radius_);
        painter.fillPath(shape, palette().color(QPalette::Window));
    }

private:
    qreal radius_;
};

QPointer<KeyableWindow>& current()
{
    // The window deletes itself on closing; QPointer turns null then, so callers do not meet a
    // dangling pointer.
    static QPointer<KeyableWindow> window;
    return window;
}
} // namespace

namespace CorvaloSnapshot {

qreal cornerRadius(Surface surface)
{
    return surface == Surface::welcome ? 26 : 16;
}

QString windowTitle(const CorvaloBrand& brand)
{
    return brand.name + QStringLiteral(" Snapshot");
}

KeyableWindow* show(QWidget* content, const CorvaloBrand& brand, Surface surface)
{
    auto* surfaceWidget = new SnapshotSurface(content, cornerRadius(surface));
    disableFocusEffect(surfaceWidget);
    // Takes the larger value in each direction: a hint of 300 x 200 with a minimum of 320 x 150
    // gives 320 x 200.
    const QSize fitting = surfaceWidget->sizeHint().expandedTo(surfaceWidget->minimumSizeHint());
    surfaceWidget->resize(fitting);

    auto* window = new KeyableWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(windowTitle(brand));
    // Ownership runs from the window to the scene, the proxy, the surface and the content, so
    // closing the window deletes the caller's widget too.
    auto* scene = new QGraphicsScene(window);
    QGraphicsProxyWidget* proxy = scene->addWidget(surfaceWidget);
    proxy->setScale(scale);
    // Scene and window get the same scaled size: with a scale of 2, a 300 x 200 surface would need
    // 600 x 400. A mismatch would crop the surface or leave a margin.
    scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(fitting) * scale));

    auto* view = new QGraphicsView(scene, window);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setBackgroundBrush(Qt::NoBrush);
    view->setStyleSheet(QStringLiteral("background: transparent"));
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    view->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->setFixedSize((QSizeF(fitting) * scale).toSize());

    // Closes the earlier window while current() still points to it; the next assignment overwrites
    // that pointer.
    if (current())
        current()->close();
    current() = window;
    // Comes after setFixedSize, because centring reads the window's size.
    place(window);
    window->show();
    window->activateWindow();
    window->raise();
    return window;
}

KeyableWindow* currentWindow()
{
    return current();
}

std::optional<qsizetype> sharpestScreen(const QList<qreal>& pixelRatios)
{
    if (pixelRatios.isEmpty())
        return std::nullopt;
    // Only a strictly higher ratio replaces the best so far, so the first of equals wins: 1, 2, 2
    // gives index 1.
    qsizetype best = 0;
    for (qsizetype i = 1; i < pixelRatios.size(); ++i)
        if (pixelRatios[i] > pixelRatios[best])
            best = i;
    return best;
}

QPointF centredOrigin(const QRectF& visibleFrame, const QSizeF& windowSize)
{
    // A 600 x 400 window in a 1920 x 1040 frame at the origin starts at (960 - 300, 520 - 200) =
    // (660, 320).
    return {visibleFrame.center().x() - windowSize.width() * 0.5,
            visibleFrame.center().y() - windowSize.height() * 0.5};
}

void place(QWidget* window)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<qreal> ratios;
    for (QScreen* screen : screens)
        ratios << screen->devicePixelRatio();
    const auto index = sharpestScreen(ratios);
    // With no screen the window stays where it is.
    if (!index)
        return;
    const QRectF visible = screens[*index]->availableGeometry();
    // Widgets sit on whole pixels; the origin is rounded only here.
    window->move(centredOrigin(visible, QSizeF(window->size())).toPoint());
}

} // namespace CorvaloSnapshot

} // namespace pennwick
