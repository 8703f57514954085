#pragma once

namespace pennwick {

// Makes the menus that are open (a context menu, a pop-up's entries) children of the
// application for assistive technologies, as its windows are: Qt leaves every pop-up out of
// the application's tree. Installed before the application object is made, since the
// first interface made for it is kept.
void installOpenMenusAccessible();

}  // namespace pennwick
