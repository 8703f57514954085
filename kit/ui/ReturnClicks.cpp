#include "kit/ui/ReturnClicks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace pennwick {

namespace {

bool isReturn(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier);
}

// What Space does on the button: a menu opens, anything else is clicked.
bool press(QAbstractButton* button)
{
    if (!button->isEnabled())
        return false;
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu()) {
        push->showMenu();
        return true;
    }
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu()) {
        tool->showMenu();
        return true;
    }
    button->animateClick();
    return true;
}

class ReturnClicks final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return isReturn(event) && press(static_cast<QAbstractButton*>(watched));
    }
};

// Sees a key before the focused widget does, so a dialog's own Return (its default button)
// or a sheet's (its answer) never takes the key from the button the user reached.
class ReturnClicksEverywhere final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!isReturn(event))
            return false;
        // Each parent a key is passed up to comes by here too: only the focused button counts.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        return button && button->hasFocus() && press(button);
    }
};

}  // namespace

void clickOnReturn(QAbstractButton* button)
{
    button->installEventFilter(new ReturnClicks(button));
}

void clickOnReturnEverywhere(QCoreApplication* application)
{
    const QString name = QStringLiteral("pennwick-return-clicks");
    if (application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ReturnClicksEverywhere(application);
    filter->setObjectName(name);
    application->installEventFilter(filter);
}

}  // namespace pennwick
