#include "kit/ui/ControlRows.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesRows.h"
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


PreferencesStatusRow::PreferencesStatusRow(PreferencesStatus status, const QString& title,
                                           const std::optional<QString>& detail, QWidget* action, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_symbol(new SymbolView(statusSymbol(status)))
    , m_title(wrappingLabel(title))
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
        m_detail = wrappingLabel(*detail);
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
        dimLabel(m_detail, scheme);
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
    , m_value(wrappingLabel(value))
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
    dimLabel(m_title, colorScheme(this));
}

void PreferencesValueRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        dimLabel(m_title, colorScheme(this));
    QWidget::changeEvent(event);
}

PreferencesChoiceMenu::PreferencesChoiceMenu(const QString& title, QVariantList options, QVariant selection,
                                             Label label, QWidget* parent)
    : ChoiceMenu(std::move(options), std::move(selection), std::move(label), parent)
{
    setAccessibleName(title);
    setFont(kitFont(CorvaloFont::support, font()));
    setFocusRing(this, FocusRingShape::capsule());
    applyPreferencesMenuStyle(this);
    setMenu(m_menu);
    rebuild();
}

void PreferencesChoiceMenu::setSelection(const QVariant& selection)
{
    // Only marks and texts change: the entries stay, since this may run from an entry's
    // own trigger, and deleting it there would pull it from under its signal.
    m_selection = selection;
    for (QAction* entry : m_menu->actions())
        entry->setChecked(entry->data() == m_selection);
    showSelection();
}

void PreferencesChoiceMenu::showSelection()
{
    const QString shown = m_label(m_selection);
    setText(actionText(shown));
    setAccessibleDescription(shown);
}

void PreferencesChoiceMenu::rebuild()
{
    m_menu->clear();
    auto* group = new QActionGroup(m_menu);
    group->setExclusive(true);
    for (const QVariant& option : m_options) {
        QAction* entry = m_menu->addAction(actionText(m_label(option)));
        entry->setCheckable(true);
        entry->setChecked(option == m_selection);
        entry->setData(option);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, option] {
            setSelection(option);
            if (selectionChosen)
                selectionChosen(option);
        });
    }
    showSelection();
}

} // namespace pennwick
