/*
 * Saves the window's geometry and two pane widths to the settings and puts them back. Events of
 * the window and moves of the splitter start a timer, and keep() writes when it runs out; closing
 * writes at once. Widths read by restore() wait in members until follow() supplies a splitter, so
 * the two may be called in either order.
 */
#include "app/shell/WindowPlace.h"

#include "app/shell/WindowFit.h"
#include "platform/defaults/DefaultsStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace pennwick {

namespace {

// Moving or resizing sends a stream of events; the settings file is written once the
// window has come to rest.
constexpr int restingMilliseconds = 400;

}  // namespace

const QString WindowPlace::geometryKey = QStringLiteral("windowGeometry");
const QString WindowPlace::paneWidthsKey = QStringLiteral("paneWidths");

// Being a child of the window, this object is destroyed with it, so the reference to the window
// holds for its lifetime.
WindowPlace::WindowPlace(DefaultsStore& defaults, QWidget& window)
    : QObject(&window), defaults_(defaults), window_(window)
{
    pending_.setSingleShot(true);
    pending_.setInterval(restingMilliseconds);
    connect(&pending_, &QTimer::timeout, this, &WindowPlace::keep);
    window_.installEventFilter(this);
}

void WindowPlace::restore()
{
    const auto geometry = defaults_.data(geometryKey);
    // False both when nothing was kept and when Qt refuses the data; fitOnScreen then changes at
    // most the size.
    fitOnScreen(geometry && window_.restoreGeometry(*geometry));
    const auto widths = defaults_.string(paneWidthsKey);
    if (!widths)
        return;
    const QStringList parts = widths->split(u',');
    if (parts.size() != 2)
        return;
    bool sidebarRead = false;
    bool listRead = false;
    const int sidebar = parts[0].toInt(&sidebarRead);
    const int list = parts[1].toInt(&listRead);
    // Both widths are taken or neither: "240,300" passes, while "240,0" or "240,x" leaves the
    // members as they were.
    if (!sidebarRead || !listRead || sidebar <= 0 || list <= 0)
        return;
    sidebarWidth_ = sidebar;
    listWidth_ = list;
    restorePanes();
}

void WindowPlace::fitOnScreen(bool restored)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    std::vector<QRect> areas;
    std::size_t primary = 0;
    for (QScreen* screen : screens) {
        if (screen == QGuiApplication::primaryScreen())
            primary = areas.size();
        areas.push_back(screen->availableGeometry());
    }
    const QRect wanted = window_.geometry();
    const QRect fit = WindowFit::fitted(wanted, areas[WindowFit::screenFor(wanted, areas, primary)]);
    if (fit == wanted)
        return;
    // A window never placed is left to the window manager to place; only its size changes.
    if (restored)
        window_.setGeometry(fit);
    else
        window_.resize(fit.size());
}

void WindowPlace::follow(QSplitter& panes)
{
    panes_ = &panes;
    connect(panes_, &QSplitter::splitterMoved, this, &WindowPlace::keepSoon);
    restorePanes();
}

void WindowPlace::restorePanes()
{
    if (!panes_ || sidebarWidth_ <= 0 || listWidth_ <= 0)
        return;
    // The note pane and the board take what is left; the splitter keeps every pane at
    // least as wide as its minimum.
    const int total = std::max(panes_->width(), sidebarWidth_ + listWidth_ + 1);
    // With 1000 pixels and widths of 200 and 300 this gives 200, 300, 500 and 800. The 1 in the
    // total leaves the third pane at least one pixel when the splitter is still narrower than the
    // two widths.
    panes_->setSizes({sidebarWidth_, listWidth_, total - sidebarWidth_ - listWidth_, total - sidebarWidth_});
}

void WindowPlace::keep()
{
    // A direct call, as on closing, makes the waiting write needless.
    pending_.stop();
    defaults_.setData(geometryKey, window_.saveGeometry());
    // Panes never made keep the widths kept before.
    if (!panes_)
        return;
    const QList<int> sizes = panes_->sizes();
    // A sidebar of no width says nothing useful, so the widths kept before stay.
    if (sizes.size() < 2 || sizes[0] <= 0)
        return;
    // A hidden list reports 0 and its last width is written instead: sizes of 220 and 0 after a
    // list of 300 give "220,300".
    if (sizes[1] > 0)
        listWidth_ = sizes[1];
    if (listWidth_ > 0)
        defaults_.setString(paneWidthsKey, QStringLiteral("%1,%2").arg(sizes[0]).arg(listWidth_));
}

void WindowPlace::keepSoon()
{
    // Starting a running timer begins its interval anew, so a drag causes one write, after its
    // last event.
    pending_.start();
}

bool WindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Changes made before the window is shown, such as those by restore(), are not written
            // back.
            if (window_.isVisible())
                keepSoon();
            break;
        case QEvent::Close:
            // The timer might not run out before the program ends, so closing does not wait for
            // it.
            keep();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pennwick
