#pragma once

#include <QString>

class QMenu;

namespace pennwick {

class ReaderColumn;

namespace ColumnMenu {

// The reading column's context menu, the entries of a text browser's own in its words, so
// that Qt's translations of them apply: Copy (with a selection), Copy Link Location (over a
// link: `link`'s address) and Select All. The menu is `column`'s child and goes when closed.
QMenu* make(ReaderColumn& column, const QString& link);

}  // namespace ColumnMenu

}  // namespace pennwick
