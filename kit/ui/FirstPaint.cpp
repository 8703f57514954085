#include "kit/ui/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdlib>

namespace pennwick::FirstPaint {

namespace {

// Watches the whole application: a window covered by its children may itself never be
// sent a paint event, while its children are, in the same pass.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget* window, std::function<void()> then)
        : QObject(QCoreApplication::instance()), window_(window), then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || fired_)
            return false;
        if (!window_) {
            deleteLater();
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_)
            return false;
        fired_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued, so that the whole pass is drawn and on screen first.
        QMetaObject::invokeMethod(this, [this] {
            if (window_)
                then_();
            deleteLater();
        }, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> then_;
    bool fired_ = false;
};

}  // namespace

void after(QWidget* window, std::function<void()> then)
{
    new PaintWatch(window, std::move(then));
}

void exitIfAsked(QWidget* window)
{
    if (qEnvironmentVariableIsEmpty("PENNWICK_EXIT_AT_FIRST_PAINT"))
        return;
    after(window, [] { std::_Exit(0); });
}

} // namespace pennwick::FirstPaint
