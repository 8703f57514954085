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
    ContentMeasure(QWidget* content, int width, std::function<void(const QSizeF&)> report)
        : QObject(content)
        , m_content(content)
        , m_width(width)
        , m_report(std::move(report))
    {
        content->installEventFilter(this);
    }

    void measure()
    {
        int height = m_content->hasHeightForWidth() ? m_content->heightForWidth(m_width)
                                                    : m_content->sizeHint().height();
        height = std::max({height, m_content->minimumSizeHint().height(), m_content->minimumHeight()});
        m_report(QSizeF(m_width, height));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_content && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            measure();
        return false;
    }

private:
    QWidget* m_content;
    int m_width;
    std::function<void(const QSizeF&)> m_report;
};

}  // namespace

FixedWindow::FixedWindow(bool closesWithCtrlW, bool anchorsTop, bool scrollsContent)
    : m_closesWithCtrlW(closesWithCtrlW)
    , m_anchorsTop(anchorsTop)
    , m_scrollsContent(scrollsContent)
{
}

FixedWindow::~FixedWindow()
{
    *m_alive = false;
}

QWidget* FixedWindow::window(const QString& title, CloseAction onClose, const Content& content, int width)
{
    m_onClose = std::move(onClose);
    if (m_window)
        return m_window.get();

    m_window = std::make_unique<FixedNativeWindow>(m_closesWithCtrlW);
    FixedNativeWindow* window = m_window.get();
    window->setWindowTitle(title);
    // A window the user closes when done with it, beside the main one.
    setAccessibleRole(window, AccessibleRole::dialog);
    window->onClose = [this] {
        if (m_onClose)
            m_onClose();
    };
    window->sizeReport = [this](const QSizeF& size) { reportSize(size); };

    QWidget* built = content();
    if (m_scrollsContent) {
        m_scroll = new QScrollArea(window);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The first control takes the focus, not the page around it; the page scrolls to
        // each control the focus reaches.
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidgetResizable(true);
        m_scroll->setWidget(built);
        m_scroll->setGeometry(0, 0, width, kInitialHeight);
        new ScrollEdgeBand(m_scroll);
        auto* measure = new ContentMeasure(built, width, [this](const QSizeF& size) { reportSize(size); });
        QTimer::singleShot(0, measure, [measure] { measure->measure(); });
    } else {
        built->setParent(window);
        built->setGeometry(0, 0, width, kInitialHeight);
        m_content = built;
    }
    window->setFixedSize(width, kInitialHeight);

    std::weak_ptr<bool> alive = m_alive;
    window->winId();
    QObject::connect(window->windowHandle(), &QWindow::screenChanged, window, [this, alive] {
        if (!alive.expired() && m_contentSize)
            resize(*m_contentSize);
    });
    return window;
}

void FixedWindow::show(const QString& title, CloseAction onClose, const Content& content, int width)
{
    QWidget* window = this->window(title, std::move(onClose), content, width);
    if (!window->isVisible()) {
        if (m_anchorsTop) {
            if (m_contentSize)
                resize(*m_contentSize);
            centerOnMouseScreen(window);
            m_centersAfterResize = !m_contentSize;
        } else {
            centerOnMouseScreen(window);
            m_centersAfterResize = false;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void FixedWindow::close()
{
    if (m_window)
        m_window->close();
}

void FixedWindow::reportSize(const QSizeF& size)
{
    if (!isUsableContentSize(size))
        return;
    m_contentSize = size;
    if (m_resizePending)
        return;
    m_resizePending = true;
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, [this, alive] {
        if (alive.expired())
            return;
        m_resizePending = false;
        if (m_contentSize)
            resize(*m_contentSize);
    });
}

QScreen* FixedWindow::screen() const
{
    if (m_window && m_window->screen())
        return m_window->screen();
    return QGuiApplication::primaryScreen();
}

void FixedWindow::resize(const QSizeF& size)
{
    if (!m_window)
        return;
    QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect frame = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    const QMarginsF margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                            frame.bottom() - inner.bottom());
    const FixedWindowFit fit{QRectF(screen->availableGeometry()), QRectF(frame), margins, m_anchorsTop};
    const QRect next = fixedWindowFrame(size, fit).toRect();
    if (next != frame) {
        const QRect content = next.marginsRemoved(margins.toMargins());
        m_window->setFixedSize(content.size());
        m_window->move(next.topLeft());
        if (m_scroll)
            m_scroll->setGeometry(QRect(QPoint(0, 0), content.size()));
        else if (m_content)
            m_content->setGeometry(QRect(QPoint(0, 0), content.size()));
    }
    if (m_centersAfterResize) {
        m_centersAfterResize = false;
        centerOnMouseScreen(m_window.get());
    }
}

void reportIdealSize(const QWidget* content, const QSizeF& size)
{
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
