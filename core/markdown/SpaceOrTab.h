#pragma once

#include <QChar>

namespace pennwick {

// The blanks Markdown's line rules skip and trim: a space or a tab, never other spacing.
constexpr bool isSpaceOrTab(char16_t c) { return c == u' ' || c == u'\t'; }
constexpr bool isSpaceOrTab(QChar c) { return isSpaceOrTab(c.unicode()); }

}  // namespace pennwick
