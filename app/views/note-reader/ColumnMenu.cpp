/*
 * Builds the context menu with its entries enabled or greyed by the column's state at that moment;
 * nothing updates them while the menu is open. Each entry acts through a connection bound to the
 * menu, so the connections end with it.
 */
#include "app/views/note-reader/ColumnMenu.h"

#include "app/views/note-reader/ReaderColumn.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace pennwick::ColumnMenu {

namespace {

// The words are Qt's own text control's, found in its translations under its name.
QString qtText(const char* text)
{
    // The text has to match Qt's source string exactly, ampersand included, or the lookup finds
    // nothing and gives it back untranslated.
    return QCoreApplication::translate("QWidgetTextControl", text);
}

// The shortcut after an entry's text, where the application shows them in context menus.
QString shortcutText(QKeySequence::StandardKey key)
{
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        return {};
    // A menu shows what follows the tab in its shortcut column. It is only text: no shortcut is
    // set on the action.
    return QStringLiteral("\t") + QKeySequence(key).toString(QKeySequence::NativeText);
}

QAction* add(QMenu* menu, const QString& text, const QString& name, const QString& icon)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (const QIcon themed = QIcon::fromTheme(icon); !themed.isNull())
        action->setIcon(themed);
    return action;
}

}  // namespace

QMenu* make(ReaderColumn& column, const QString& link)
{
    auto* menu = new QMenu(&column);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The guarded pointer turns null once the column is destroyed, which the handlers check before
    // they use it.
    const QPointer<ReaderColumn> target(&column);
    QAction* copy = add(menu, qtText("&Copy") + shortcutText(QKeySequence::Copy), QStringLiteral("edit-copy"),
                        QStringLiteral("edit-copy"));
    copy->setEnabled(column.hasSelection());
    QObject::connect(copy, &QAction::triggered, menu, [target] {
        if (target)
            target->copy();
    });
    QAction* copyLink = add(menu, qtText("Copy &Link Location"), QStringLiteral("link-copy"), QString());
    copyLink->setEnabled(!link.isEmpty());
    // The address is captured by value, because the menu is still open after make() has returned
    // and its reference may be gone.
    QObject::connect(copyLink, &QAction::triggered, menu, [link] {
        auto* data = new QMimeData;
        data->setText(link);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    });
    menu->addSeparator();
    QAction* all = add(menu, qtText("Select All") + shortcutText(QKeySequence::SelectAll), QStringLiteral("select-all"),
                       QStringLiteral("edit-select-all"));
    all->setEnabled(column.placedParts() > 0);
    QObject::connect(all, &QAction::triggered, menu, [target] {
        if (target)
            target->selectAll();
    });
    return menu;
}

}  // namespace pennwick::ColumnMenu
