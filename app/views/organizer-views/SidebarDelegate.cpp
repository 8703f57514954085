/*
 * Measures and paints sidebar rows from the roles of the folder tree model. Painting claims space
 * from both ends: the symbol on the left, then the badge on the right, and the title is elided to
 * what remains. Measuring and painting both take their font from rowFont, so the text size drives
 * the row height and the side of the symbol together.
 */
#include "app/views/organizer-views/SidebarDelegate.h"

#include "app/models/browsing/FontRoles.h"
#include "app/views/organizer-views/FolderTreeModel.h"
#include "kit/ui/symbols/Symbols.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pennwick {
namespace {

constexpr int kSideMargin = 10;
constexpr int kIconGap = 6;
constexpr int kMarkGap = 4;

QFont roleFont(const QFont& base, TextSize size, FontRole role)
{
    // Body text at the medium size keeps the view's own font; every other pairing ignores `base`
    // and takes its font from RoleFonts.
    if (size == TextSize::medium && role == FontRole::body)
        return base;
    QFont font = RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, role));
    return font;
}

}  // namespace

SidebarDelegate::SidebarDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Only stores the size. Rows keep their old heights and look until the view lays them out and
// paints them again, which is left to the caller.
void SidebarDelegate::setTextSize(TextSize size) { size_ = size; }

QFont SidebarDelegate::rowFont(const QFont& base) const { return roleFont(base, size_, FontRole::body); }

QFont SidebarDelegate::badgeFont(const QFont& base) const
{
    // roleFont returns the base font for the body role alone, so the badge needs its own test to
    // keep that font at medium.
    if (size_ == TextSize::medium)
        return base;
    return roleFont(base, size_, FontRole::subheadline);
}

QString SidebarDelegate::badgeText(int count, bool unreadable, const QLocale& locale)
{
    // Zero, a negative count and an unreadable folder all give an empty text, which paint takes as
    // no badge. A count of 1234 reads "1,234" in a US English locale.
    if (count < 1 || unreadable)
        return {};
    return locale.toString(count);
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(rowFont(option.font));
    // A font 16 high gives 26 and is raised to 28; one 20 high gives 30. The same metrics height
    // is counted in the width below as the side of the square symbol.
    const int height = std::max(metrics.height() + 10, 28);
    const int width = kSideMargin * 2 + metrics.height() + kIconGap +
                      metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 40;
    return {width, height};
}

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option is const, so a copy is filled with the font, text and other data of this index.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool lit = index.data(FolderTreeModel::LitRole).toBool();
    const bool unreadable = index.data(FolderTreeModel::UnreadableRole).toBool();
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = opt.palette;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A row that is both lit and selected is drawn as lit.
    if (lit) {
        // A drop would go into the project folder: the row lights up in the accent colour.
        QPainterPath path;
        const QRectF rect = QRectF(opt.rect).adjusted(kSideMargin, 1, -kSideMargin, -1);
        path.addRoundedRect(rect, 8, 8);
        painter->fillPath(path, palette.color(QPalette::Highlight));
    } else if (selected) {
        QPainterPath path;
        const QRectF rect = QRectF(opt.rect).adjusted(4, 1, -4, -1);
        path.addRoundedRect(rect, 6, 6);
        QColor fill = palette.color(QPalette::Highlight);
        // The fill is softened only when the row is neither active nor focused; either state alone
        // keeps it solid.
        if (!opt.state.testFlag(QStyle::State_Active) && !opt.state.testFlag(QStyle::State_HasFocus))
            fill.setAlphaF(0.75f);
        painter->fillPath(path, fill);
    }

    const QColor text = (lit || selected) ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    const QColor secondary = (lit || selected) ? palette.color(QPalette::HighlightedText)
                                               : palette.color(QPalette::PlaceholderText);
    // On a plain row the symbol has the highlight colour, which would vanish against a fill of
    // that same colour, so filled rows switch it.
    const QColor symbolColour = (lit || selected) ? palette.color(QPalette::HighlightedText)
                                                  : palette.color(QPalette::Highlight);

    const QFont font = rowFont(opt.font);
    const QFontMetrics metrics(font);
    const int iconSide = metrics.height();
    QRect area = opt.rect.adjusted(kSideMargin, 0, -kSideMargin, 0);
    const QRect iconRect(area.left(), area.center().y() - iconSide / 2, iconSide, iconSide);
    paintSymbol(*painter, index.data(FolderTreeModel::SymbolRole).toString(), iconRect, symbolColour);
    // QRect::right() is the last pixel inside, hence the 1. With the row at 0 and a symbol 16
    // wide, the symbol covers 10 to 25 and the title starts at 32.
    area.setLeft(iconRect.right() + 1 + kIconGap);

    const QString badge = badgeText(index.data(FolderTreeModel::CountRole).toInt(), unreadable, opt.locale);
    if (!badge.isEmpty()) {
        const QFont small = badgeFont(opt.font);
        const QFontMetrics badgeMetrics(small);
        const int width = badgeMetrics.horizontalAdvance(badge);
        painter->setFont(small);
        painter->setPen(secondary);
        painter->drawText(QRect(area.right() - width, area.top(), width, area.height()),
                          Qt::AlignRight | Qt::AlignVCenter, badge);
        // The badge is taken off the area before the title is measured, so a long name is elided
        // short of it.
        area.setRight(area.right() - width - kIconGap);
    }

    const int markSide = unreadable ? iconSide - 2 : 0;
    // The mark follows the title directly, so its room is set aside before eliding: a symbol side
    // of 16 gives a mark of 14 and takes 18 from the title. In a very narrow row the result can be
    // negative, which is why it is clamped to 0 below.
    const int room = area.width() - (unreadable ? markSide + kMarkGap : 0);
    const QString title = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, std::max(room, 0));
    painter->setFont(font);
    painter->setPen(text);
    // The rectangle is only as wide as the elided title, because its right edge places the mark.
    const QRect titleRect(area.left(), area.top(), metrics.horizontalAdvance(title), area.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    if (unreadable) {
        const QRect markRect(titleRect.right() + 1 + kMarkGap, area.center().y() - markSide / 2, markSide, markSide);
        paintSymbol(*painter, u"exclamationmark.triangle", markRect, secondary);
    }
    painter->restore();
}

}  // namespace pennwick

#include "moc_SidebarDelegate.cpp"
