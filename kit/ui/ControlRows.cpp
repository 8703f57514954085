#include "kit/ui/ControlRows.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

QString statusSymbol(PreferencesStatus status)
{
    switch (status) {
    case PreferencesStatus::good: return QStringLiteral("checkmark.circle");
    case PreferencesStatus::info: return QStringLiteral("info.circle");
    case PreferencesStatus::warning: return QStringLiteral("exclamationmark.triangle");
    case PreferencesStatus::waiting: return QStringLiteral("clock");
    }
    return {};
}

QColor statusSymbolColor(PreferencesStatus status, ColorScheme scheme, const QColor& tint)
{
    switch (status) {
    case PreferencesStatus::good: return tint;
    case PreferencesStatus::warning: return attentionColor(scheme);
    case PreferencesStatus::info:
    case PreferencesStatus::waiting: return BrandPalette::secondary(scheme);
    }
    return BrandPalette::secondary(scheme);
}

QColor destructiveColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(255, 170, 160) : QColor(152, 34, 27);
}

namespace {
void dim(QLabel* label, ColorScheme scheme)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, BrandPalette::secondary(scheme));
    label->setPalette(palette);
}

QLabel* wrapping(const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    return label;
}
} // namespace

PreferencesStatusRow::PreferencesStatusRow(PreferencesStatus status, const QString& title,
                                           const std::optional<QString>& detail, QWidget* action, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_symbol(new SymbolView(statusSymbol(status)))
    , m_title(wrapping(title))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title->setFont(kitFont(detail ? CorvaloFont::supportSemibold : CorvaloFont::support, font()));
    column->addWidget(m_title);
    if (detail) {
        m_detail = wrapping(*detail);
        m_detail->setFont(textStyleFont(TextStyle::title3, font()));
        column->addWidget(m_detail);
    }
    if (action) {
        m_action = action;
        m_action->setFont(kitFont(CorvaloFont::support, font()));
        setFocusRing(m_action, FocusRingShape::capsule());
        column->addSpacing(kActionGap);
        column->addWidget(m_action, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    applyScheme();
}

void PreferencesStatusRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    m_symbol->setColor(statusSymbolColor(m_status, scheme, palette().color(QPalette::Highlight)));
    m_symbol->fitToFirstLine(m_title->font());
    if (m_detail)
        dim(m_detail, scheme);
}

void PreferencesStatusRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

PreferencesValueRow::PreferencesValueRow(const QString& title, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_title(plainLabel(title))
    , m_value(wrapping(value))
{
    setFont(textStyleFont(TextStyle::title3, font()));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_title, 0, Qt::AlignTop);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_value, 0, Qt::AlignTop);
    setMinimumHeight(kMinimumHeight);
    setAccessibleName(title + QStringLiteral(", ") + value);
    dim(m_title, colorScheme(this));
}

void PreferencesValueRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        dim(m_title, colorScheme(this));
    QWidget::changeEvent(event);
}

PreferencesChoiceMenu::PreferencesChoiceMenu(const QString& title, QVariantList options, QVariant selection,
                                             Label label, QWidget* parent)
    : ChoiceMenu(std::move(options), std::move(selection), std::move(label), parent)
{
    setAccessibleName(title);
    setFont(kitFont(CorvaloFont::support, font()));
    setFocusRing(this, FocusRingShape::capsule());
}

} // namespace pennwick
