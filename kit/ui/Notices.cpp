/*
 * Maps a notice kind to its symbol name and colour: warnings take the attention colour, the other
 * kinds the secondary one.
 */
#include "kit/ui/Notices.h"

#include "kit/ui/Brand.h"

namespace pennwick {

QString noticeSymbol(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::warning: return QStringLiteral("exclamationmark.triangle");
    case NoticeKind::waiting: return QStringLiteral("clock");
    case NoticeKind::info: return QStringLiteral("info.circle");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QColor noticeSymbolColor(NoticeKind kind, ColorScheme scheme)
{
    return kind == NoticeKind::warning ? attentionColor(scheme) : BrandPalette::secondary(scheme);
}

}  // namespace pennwick
