/*
 * Replaces the accessible interface of the QApplication with one that lists visible top-level
 * menus after the children Qt reports. The menu list is rebuilt on each call and nothing is
 * cached, so indexes hold only while the same windows and menus stay open.
 */
#include "kit/ui/OpenMenusAccessible.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace pennwick {

namespace {

class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(openMenus().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = openMenus();
        // Menu indexes start where Qt's children end: with 2 windows and 1 open menu, child(2)
        // gives menus[0], child(3) gives null, and indexOfChild() turns that menu back into 2.
        return index - windows < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - windows]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0)
            return window;
        // An object that is not a QMenu casts to null, which the list never holds, so the result
        // is -1.
        const int menu = child ? int(openMenus().indexOf(qobject_cast<QMenu*>(child->object()))) : -1;
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + menu;
    }

private:
    static QList<QMenu*> openMenus()
    {
        QList<QMenu*> menus;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible())
                menus.append(menu);
        return menus;
    }
};

QAccessibleInterface* applicationFactory(const QString& className, QObject* object)
{
    // Returning null for other objects lets Qt go on to its other factories.
    if (object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
    return nullptr;
}

}  // namespace

void installOpenMenusAccessible()
{
    QAccessible::installFactory(applicationFactory);
}

}  // namespace pennwick
