/*
 * Stores a notifier in a hidden child object of a widget and finds it again by walking up the
 * parents.
 */
#include "kit/ui/UpdateNotifierEnvironment.h"

#include "kit/ui/update-notifier/UpdateNotifier.h"

#include <QPointer>
#include <QWidget>

namespace pennwick {

namespace {
// A child object of the widget, so the setting goes with the widget.
class NotifierSetting : public QObject {
public:
    explicit NotifierSetting(QWidget* owner)
        : QObject(owner)
    {
    }
    QPointer<UpdateNotifier> notifier;
};

NotifierSetting* settingOf(const QWidget* widget)
{
    // The class has no Q_OBJECT, so dynamic_cast tells it apart where qobject_cast could not.
    for (QObject* child : widget->children())
        if (auto* setting = dynamic_cast<NotifierSetting*>(child))
            return setting;
    return nullptr;
}
} // namespace

void setUpdateNotifier(QWidget* widget, UpdateNotifier* notifier)
{
    NotifierSetting* setting = settingOf(widget);
    if (!setting)
        setting = new NotifierSetting(widget);
    setting->notifier = notifier;
}

UpdateNotifier* updateNotifier(const QWidget* widget)
{
    // The nearest setting wins even when it holds null, so setting null on an inner widget hides
    // an outer notifier.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (NotifierSetting* setting = settingOf(w))
            return setting->notifier.data();
    return nullptr;
}

} // namespace pennwick
