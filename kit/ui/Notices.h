#pragma once

// The kinds of the notices that tell the user something in place, inside a page rather
// than in an alert (`InlineNotice`, `NoticeCard`), and their symbols.

#include "kit/ui/ColorScheme.h"

#include <QColor>
#include <QString>

namespace pennwick {

enum class NoticeKind { warning, waiting, info };

QString noticeSymbol(NoticeKind kind);
QColor noticeSymbolColor(NoticeKind kind, ColorScheme scheme);

} // namespace pennwick
