#pragma once

#include "app/models/commands/CommandId.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <span>

namespace pennwick {

// What every command is called and the keys that run it: the one place a shortcut is
// given. The first key is the one the menus show.
struct CommandDeclaration {
    CommandId id;
    const char* text;  // untranslated; see title()
    QList<QKeySequence> keys;
    bool checkable = false;
    // Keys that work in every window of the program, not only the one with the item.
    bool everyWindow = false;

    QString title() const;
};

namespace CommandTable {
std::span<const CommandDeclaration> all();
const CommandDeclaration& of(CommandId id);
}  // namespace CommandTable

}  // namespace pennwick
