#include "kit/ui/ReturnClicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace pennwick {

namespace {

class ReturnClicks final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled())
            return false;
        button->animateClick();
        return true;
    }
};

}  // namespace

void clickOnReturn(QAbstractButton* button)
{
    button->installEventFilter(new ReturnClicks(button));
}

}  // namespace pennwick
