/*
 * Builds panel cards and rows in layers. A card paints its background under a column of views,
 * while a row lines up a symbol, a title that shortens itself when painted, and an optional
 * control. The specialised rows add only a colour or a ready-made switch and leave layout and
 * recolouring to the base row.
 */
#include "kit/ui/PanelRows.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/SymbolView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

PanelCard::PanelCard(int spacing, Fill fill, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(spacing);
    m_column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PanelCard::addWidget(QWidget* view)
{
    m_column->addWidget(view);
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = colorScheme(this);
    if (m_fill == Fill::glass)
        paintGlass(painter, QRectF(rect()), kCornerRadius, scheme);
    else
        fillRounded(painter, QRectF(rect()), kCornerRadius, BrandPalette::cardFill(scheme));
}

OneLineLabel::OneLineLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Asks for no more than the width of the ellipsis, so a layout may squeeze the label below its
// full text and let painting shorten it.
QSize OneLineLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("…")), metrics.height()};
}

bool OneLineLabel::isElided() const
{
    // Measures the whole text, so 120 pixels of text in a width of 100 counts as elided, while
    // exactly 100 does not.
    return QFontMetrics(font()).horizontalAdvance(text()) > contentsRect().width();
}

void OneLineLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    // Only the drawn string is shortened. text() stays complete, which isElided relies on, and a
    // text that fits comes back unchanged.
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(Qt::AlignVCenter | Qt::AlignLeft) | Qt::TextSingleLine, shown);
}

SettingRow::SettingRow(const QString& title, const QString& symbol, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , m_symbol(new SymbolView(symbol, this))
    , m_title(new OneLineLabel(title, this))
    , m_control(control)
{
    // A fixed column makes titles start at the same x in stacked rows, whatever the symbol's
    // width.
    m_symbol->setFixedWidth(kSymbolColumn);
    m_symbol->setAccessibleName(QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    // The title takes the free width, so the stack's spacing is the least gap it leaves.
    static_assert(kMinimumGap == kSpacing);
    // The control may be null, and the title then takes the rest of the row.
    if (m_control) {
        m_control->setParent(this);
        row->addWidget(m_control, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyScheme();
}

// The choice is stored, not just applied, so it survives palette changes; nullopt goes back to the
// scheme's secondary colour.
void SettingRow::setSymbolColor(std::optional<QColor> color)
{
    m_symbolColor = std::move(color);
    applyScheme();
}

void SettingRow::applyScheme()
{
    m_symbol->setColor(m_symbolColor.value_or(BrandPalette::secondary(colorScheme(this))));
}

void SettingRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

ActionRow::ActionRow(const QString& title, const QString& symbol, const QColor& color, QWidget* trailing,
                     QWidget* parent)
    : SettingRow(title, symbol, trailing, parent)
{
    // The base constructor has already coloured the symbol as secondary, so this has to come after
    // it.
    setSymbolColor(color);
}

namespace {
// The switch starts without a parent because it is made as an argument to the base constructor;
// SettingRow then adopts it.
KitSwitch* loginSwitch(const QColor& color, LoginItem& item)
{
    auto* toggle = new KitSwitch(KitSwitch::Size::small);
    toggle->setAccessibleName(QCoreApplication::translate("Kit", "Open at Login"));
    toggle->setTint(color);
    bindSwitch(toggle, item);
    return toggle;
}
} // namespace

OpenAtLoginRow::OpenAtLoginRow(const QColor& color, QWidget* parent)
    : OpenAtLoginRow(color, LoginItem::shared(), parent)
{
}

OpenAtLoginRow::OpenAtLoginRow(const QColor& color, LoginItem& item, QWidget* parent)
    : SettingRow(QCoreApplication::translate("Kit", "Open at Login"), QStringLiteral("arrow.up.forward.app"),
                 loginSwitch(color, item), parent)
{
}

KitSwitch* OpenAtLoginRow::toggle() const
{
    // The static cast holds because both constructors lead to the one that passes loginSwitch's
    // result as the control, and nothing replaces it later.
    return static_cast<KitSwitch*>(control());
}

} // namespace pennwick
