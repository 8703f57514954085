/*
 * Builds a window once, keeps its height in step with its content and places it on a screen.
 * window() creates the native window and puts the content straight into it or into a scroll area.
 * Sizes then arrive in reportSize(), from ContentMeasure or through reportIdealSize(), and a
 * queued call hands the latest one to resize(), which applies the frame that fixedWindowFrame()
 * works out. show() places a hidden window before raising it.
 */
#include "kit/ui/FixedWindow.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/FixedNativeWindow.h"
#include "kit/ui/FixedWindowGeometry.h"
#include "kit/ui/ScrollEdgeBand.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace pennwick {

namespace {

// Watches scrolled content and reports the size it wants at the window's width.
class ContentMeasure : public QObject {
public:
    // Being a child of the content, the measure is deleted with it, so content_ does not dangle.
    ContentMeasure(QWidget* content, int width, std::function<void(const QSizeF&)> report)
        : QObject(content)
        , content_(content)
        , width_(width)
        , report_(std::move(report))
    {
        content->installEventFilter(this);
    }

    void measure()
    {
        int height = content_->hasHeightForWidth() ? content_->heightForWidth(width_)
                                                    : content_->sizeHint().height();
        // The content's minimums win over its preferred height: 300 preferred with a minimum of
        // 340 reports 340.
        height = std::max({height, content_->minimumSizeHint().height(), content_->minimumHeight()});
        report_(QSizeF(width_, height));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A layout request tells that something inside wants another size, so the height is taken
        // again. The event itself is never held back.
        if (watched == content_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            measure();
        return false;
    }

private:
    QWidget* content_;
    int width_;
    std::function<void(const QSizeF&)> report_;
};

}  // namespace

FixedWindow::FixedWindow(bool closesWithCtrlW, bool anchorsTop, bool scrollsContent)
    : closesWithCtrlW_(closesWithCtrlW)
    , anchorsTop_(anchorsTop)
    , scrollsContent_(scrollsContent)
{
}

FixedWindow::~FixedWindow()
{
    *alive_ = false;
}

QWidget* FixedWindow::window(const QString& title, CloseAction onClose, const Content& content, int width)
{
    // Stored before the early return, so a later call replaces the action even though the window
    // is kept.
    onClose_ = std::move(onClose);
    if (window_)
        return window_.get();

    window_ = std::make_unique<FixedNativeWindow>(closesWithCtrlW_);
    FixedNativeWindow* window = window_.get();
    window->setWindowTitle(title);
    // A window the user closes when done with it, beside the main one.
    setAccessibleRole(window, AccessibleRole::dialog);
    // Looks up onClose_ at the time of closing, so the action from the latest window() call runs.
    window->onClose = [this] {
        if (onClose_)
            onClose_();
    };
    window->sizeReport = [this](const QSizeF& size) { reportSize(size); };

    QWidget* built = content();
    if (scrollsContent_) {
        scroll_ = new QScrollArea(window);
        scroll_->setFrameShape(QFrame::NoFrame);
        // The first control takes the focus, not the page around it; the page scrolls to
        // each control the focus reaches.
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidgetResizable(true);
        scroll_->setWidget(built);
        scroll_->setGeometry(0, 0, width, kInitialHeight);
        new ScrollEdgeBand(scroll_);
        auto* measure = new ContentMeasure(built, width, [this](const QSizeF& size) { reportSize(size); });
        // The first measure waits for the event loop. With `measure` as context, the call is
        // dropped if the content is deleted before then.
        QTimer::singleShot(0, measure, [measure] { measure->measure(); });
    } else {
        built->setParent(window);
        built->setGeometry(0, 0, width, kInitialHeight);
        content_ = built;
    }
    window->setFixedSize(width, kInitialHeight);

    std::weak_ptr<bool> alive = alive_;
    // Asking for the id creates the native window; before that windowHandle() is null and there is
    // nothing to connect to.
    window->winId();
    QObject::connect(window->windowHandle(), &QWindow::screenChanged, window, [this, alive] {
        // alive_ is declared last and so destroyed first: a screen change sent while window_ is
        // being destroyed finds it expired and leaves the members alone.
        if (!alive.expired() && contentSize_)
            resize(*contentSize_);
    });
    return window;
}

void FixedWindow::show(const QString& title, CloseAction onClose, const Content& content, int width)
{
    QWidget* window = this->window(title, std::move(onClose), content, width);
    if (!window->isVisible()) {
        // Centring uses the frame's size, so a known content size is applied first. Before any
        // report there is none, and the first resize() centres the window again.
        if (anchorsTop_) {
            if (contentSize_)
                resize(*contentSize_);
            centerOnMouseScreen(window);
            centersAfterResize_ = !contentSize_;
        } else {
            centerOnMouseScreen(window);
            centersAfterResize_ = false;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void FixedWindow::close()
{
    if (window_)
        window_->close();
}

void FixedWindow::reportSize(const QSizeF& size)
{
    if (!isUsableContentSize(size))
        return;
    // Kept before the pending check, so the last report wins: 300, 320 and 310 in one pass give a
    // single resize to 310.
    contentSize_ = size;
    if (resizePending_)
        return;
    resizePending_ = true;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(0, [this, alive] {
        if (alive.expired())
            return;
        resizePending_ = false;
        if (contentSize_)
            resize(*contentSize_);
    });
}

QScreen* FixedWindow::screen() const
{
    if (window_ && window_->screen())
        return window_->screen();
    return QGuiApplication::primaryScreen();
}

void FixedWindow::resize(const QSizeF& size)
{
    if (!window_)
        return;
    QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect frame = window_->frameGeometry();
    const QRect inner = window_->geometry();
    // QRect's right and bottom lie one pixel inside the true edge on both rectangles, so the
    // differences still give the exact margins.
    const QMarginsF margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                            frame.bottom() - inner.bottom());
    const FixedWindowFit fit{QRectF(screen->availableGeometry()), QRectF(frame), margins, anchorsTop_};
    const QRect next = fixedWindowFrame(size, fit).toRect();
    // Resizing the content can make it report again; that round ends here once the frame comes out
    // the same.
    if (next != frame) {
        const QRect content = next.marginsRemoved(margins.toMargins());
        // setFixedSize() takes the size without the frame, while move() takes the corner of the
        // outer frame.
        window_->setFixedSize(content.size());
        window_->move(next.topLeft());
        if (scroll_)
            scroll_->setGeometry(QRect(QPoint(0, 0), content.size()));
        else if (content_)
            content_->setGeometry(QRect(QPoint(0, 0), content.size()));
    }
    // Stands outside the frame comparison, so the owed centring happens even when the size did not
    // change.
    if (centersAfterResize_) {
        centersAfterResize_ = false;
        centerOnMouseScreen(window_.get());
    }
}

void reportIdealSize(const QWidget* content, const QSizeF& size)
{
    // Walks up from the content itself and stops at the nearest fixed window, whether or not it
    // listens. Without one, the report is dropped.
    for (const QWidget* widget = content; widget; widget = widget->parentWidget()) {
        if (auto* window = dynamic_cast<const FixedNativeWindow*>(widget)) {
            if (window->sizeReport)
                window->sizeReport(size);
            return;
        }
    }
}

void centerOnMouseScreen(QWidget* window)
{
    QScreen* chosen = QGuiApplication::screenAt(QCursor::pos());
    if (!chosen)
        chosen = QGuiApplication::primaryScreen();
    if (!chosen)
        return;
    const QSize size = window->frameGeometry().size();
    const QPointF origin = centeredOrigin(QSizeF(size), QRectF(chosen->availableGeometry()));
    window->move(origin.toPoint());
}

}  // namespace pennwick
