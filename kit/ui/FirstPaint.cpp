#include "kit/ui/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace pennwick::FirstPaint {

namespace {

// One per window, watching the whole application: a window covered by its children may
// itself never be sent a paint event, while its children are, in the same pass.
class PaintWatch final : public QObject {
public:
    static PaintWatch& of(QWidget* window)
    {
        for (QObject* child : QCoreApplication::instance()->children())
            if (auto* watch = dynamic_cast<PaintWatch*>(child);
                watch && watch->window_ == window && !watch->fired_ && !watch->shows_)
                return *watch;
        return *new PaintWatch(window, nullptr);
    }
    // A watch of its own, for the paint during which `shows` held.
    static PaintWatch& showing(QWidget* window, std::function<bool()> shows)
    {
        return *new PaintWatch(window, std::move(shows));
    }

    void add(std::function<void()> then) { then_.push_back(std::move(then)); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || fired_)
            return false;
        if (!window_) {
            fired_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_)
            return false;
        if (shows_ && !shows_())
            return false;
        fired_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued, so that the whole pass is drawn and on screen first.
        QMetaObject::invokeMethod(this, [this] {
            if (window_)
                for (const auto& then : then_)
                    then();
            deleteLater();
        }, Qt::QueuedConnection);
        return false;
    }

private:
    PaintWatch(QWidget* window, std::function<bool()> shows)
        : QObject(QCoreApplication::instance()), window_(window), shows_(std::move(shows))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    QPointer<QWidget> window_;
    std::function<bool()> shows_;
    std::vector<std::function<void()>> then_;
    bool fired_ = false;
};

}  // namespace

void after(QWidget* window, std::function<void()> then)
{
    PaintWatch::of(window).add(std::move(then));
}

void afterShowing(QWidget* window, std::function<bool()> shows, std::function<void()> then)
{
    PaintWatch::showing(window, std::move(shows)).add(std::move(then));
}

void endTimedStart()
{
    bool isNumber = false;
    const int descriptor = qEnvironmentVariableIntValue("PENNWICK_EXIT_AT_FIRST_PAINT", &isNumber);
    if (isNumber && descriptor > 2) {
        const char painted = '\n';
        [[maybe_unused]] const auto written = ::write(descriptor, &painted, 1);
    }
    std::_Exit(0);
}

} // namespace pennwick::FirstPaint
