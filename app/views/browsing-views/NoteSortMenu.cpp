#include "app/views/browsing-views/NoteSortMenu.h"

#include "app/models/browsing/SortChoices.h"
#include "app/models/preferences/Preferences.h"
#include "kit/ui/symbols/Symbols.h"

#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace pennwick {

namespace {

// The button sits in the toolbar at its 18-pixel icons, for which an icon hands out the
// smallest of its pictures at least that large, scaled down, or its largest on a denser
// screen: a 32-pixel picture either way. A 16-pixel one beside it was drawn at every
// start and never shown.
QIcon symbolIcon(QStringView name, const QColor& color)
{
    constexpr int side = 32;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, name, QRectF(0, 0, side, side), color);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

void fillSortChoices(QMenu& menu, Preferences& preferences)
{
    menu.clear();
    const NoteSort current = preferences.values().noteSort;

    auto* keys = new QActionGroup(&menu);
    keys->setExclusive(true);
    for (const auto& item : SortChoices::keyItems(current)) {
        QAction* action = menu.addAction(item.label);
        action->setCheckable(true);
        action->setChecked(item.checked);
        keys->addAction(action);
        const NoteSort::Key key = item.key;
        QObject::connect(action, &QAction::triggered, &preferences, [&preferences, key] {
            preferences.setNoteSort(preferences.values().noteSort.choosingKey(key));
        });
    }
    menu.addSeparator();
    auto* directions = new QActionGroup(&menu);
    directions->setExclusive(true);
    for (const auto& item : SortChoices::directionItems(current)) {
        QAction* action = menu.addAction(item.label);
        action->setCheckable(true);
        action->setChecked(item.checked);
        directions->addAction(action);
        const NoteSort::Direction direction = item.direction;
        QObject::connect(action, &QAction::triggered, &preferences, [&preferences, direction] {
            preferences.setNoteSort(preferences.values().noteSort.choosingDirection(direction));
        });
    }
}

NoteSortMenu::NoteSortMenu(Preferences& preferences, QWidget* parent)
    : QToolButton(parent), preferences_(preferences), menu_(new QMenu(this))
{
    setText(SortChoices::menuTitle());
    setToolTip(SortChoices::menuHelp());
    setAccessibleName(SortChoices::menuTitle());
    setIcon(symbolIcon(u"arrow.up.arrow.down", palette().color(QPalette::ButtonText)));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    // The choices are made as the menu opens, with the sort of that moment; the button
    // places a menu that fills itself as it opens by its size then.
    connect(menu_, &QMenu::aboutToShow, this, [this] { fillSortChoices(*menu_, preferences_); });
    // An open menu follows a sort chosen elsewhere at once. Queued: the change may come
    // from one of the menu's own actions, which must outlive its signal.
    connect(
        &preferences_, &Preferences::noteSortChanged, this,
        [this] {
            if (menu_->isVisible())
                fillSortChoices(*menu_, preferences_);
        },
        Qt::QueuedConnection);
}

}  // namespace pennwick

#include "moc_NoteSortMenu.cpp"
