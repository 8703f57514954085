#pragma once

// The look the pop-up menus of a settings page's rows share.

class QAbstractButton;

namespace pennwick {

// A pop-up menu button as the kit's pages show it: bordered, never stretched, in the
// kit's control font, with a capsule focus ring.
void applyPreferencesMenuStyle(QAbstractButton* button);

} // namespace pennwick
