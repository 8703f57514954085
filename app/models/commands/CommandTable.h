#pragma once

#include "app/models/commands/CommandId.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <span>

namespace pennwick {

// The menus of the menu bar, in their order.
enum class MenuId { none, file, edit, format, view };

// The submenus of the menu bar. The text services (spelling, substitutions, transformations
// and speech) stand where people look for them; this desktop has no panels for them.
enum class SubmenuId { none, find, spelling, substitutions, transformations, speech };

// Where a command shows in the menu bar. A menu's items stand in the table's order,
// grouped by section (parted by separators, in the order of their numbers, an empty one
// leaving room for the items the window fills in when the menu opens); a section may
// hold submenus, each made where its first item stands.
struct MenuPlace {
    MenuId menu = MenuId::none;
    int section = 0;
    SubmenuId submenu = SubmenuId::none;
};

// A menu of the menu bar: its title and how many sections it parts.
struct MenuDeclaration {
    MenuId id;
    const char* title;  // untranslated, in the context "Commands"
    int sections;
    QString shownTitle() const;
};

// What every command is called, where the menus show it and the keys that run it: the
// one place a shortcut is given. The first key is the one the menus show.
struct CommandDeclaration {
    CommandId id;
    const char* text;  // untranslated; see title()
    MenuPlace place;
    QList<QKeySequence> keys;
    bool checkable = false;
    // Keys that work in every window of the program, not only the one with the item.
    bool everyWindow = false;
    // Whether the window holds an item for it, which its menu bar, toolbar or keys reach;
    // the context menus' own commands have none, as their menus run them by their own rules.
    bool windowItem = true;

    QString title() const;
};

namespace CommandTable {
std::span<const CommandDeclaration> all();
const CommandDeclaration& of(CommandId id);
std::span<const MenuDeclaration> menus();
// A submenu's title as the menus show it.
QString submenuTitle(SubmenuId submenu);
// The text services' submenus, in their order.
std::span<const SubmenuId> textServices();
// The keys the menus show for the command ("Ctrl+N"), empty for a command without keys.
QString shownKeys(CommandId id);
}  // namespace CommandTable

}  // namespace pennwick
