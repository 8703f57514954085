#include "kit/ui/PanelShortcutKeys.h"

#include "kit/ui/KeyCaps.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pennwick {

PanelShortcutKeys::PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, CorvaloBrand brand,
                                     bool hasConflict, bool isDisabled, QWidget* parent)
    : QAbstractButton(parent)
    , m_keys(std::move(keys))
    , m_placeholderText(std::move(placeholder))
    , m_brand(std::move(brand))
    , m_isEditing(false)
    , m_hasConflict(hasConflict)
    , m_isDisabled(isDisabled)
{
    build();
}

PanelShortcutKeys::PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, CorvaloBrand brand,
                                     bool isEditing, bool hasConflict, bool isDisabled, Editor editor,
                                     QWidget* parent)
    : QAbstractButton(parent)
    , m_keys(std::move(keys))
    , m_placeholderText(std::move(placeholder))
    , m_brand(std::move(brand))
    , m_isEditing(isEditing)
    , m_hasConflict(hasConflict)
    , m_isDisabled(isDisabled)
    , m_editor(std::move(editor))
{
    build();
}

QColor PanelShortcutKeys::highlightColor(const CorvaloBrand& brand, bool hasConflict, ColorScheme scheme)
{
    return hasConflict ? attentionColor(scheme) : brand.accent(scheme);
}

std::optional<QString> PanelShortcutKeys::statusSymbol(bool isEditing, bool hasConflict)
{
    if (hasConflict)
        return QStringLiteral("exclamationmark.circle");
    if (isEditing)
        return QStringLiteral("pencil");
    return std::nullopt;
}

QString PanelShortcutKeys::spokenKeys() const
{
    return m_placeholderText.value_or(m_keys.join(QLatin1Char(' ')));
}

double PanelShortcutKeys::drawnOpacity() const
{
    return !m_editor && m_isDisabled ? kDisabledOpacity : 1.0;
}

void PanelShortcutKeys::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kHorizontalPadding, 0, kHorizontalPadding, 0);
    row->setSpacing(kSpacing);
    if (const auto symbol = statusSymbol(m_isEditing, m_hasConflict)) {
        m_icon = new SymbolView(*symbol, this);
        m_icon->setSymbolSize(QFontMetrics(textStyleFont(TextStyle::callout, font())).height() * 0.8);
        m_icon->setFixedWidth(kIconWidth);
        m_icon->setAccessibleName(QString());
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    if (m_placeholderText) {
        m_placeholder = plainLabel(*m_placeholderText, this);
        m_placeholder->setFont(textStyleFont(TextStyle::callout, font()));
        row->addWidget(m_placeholder, 0, Qt::AlignVCenter);
    } else {
        m_caps = new KeyCaps(m_keys, this);
        row->addWidget(m_caps, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    if (m_editor) {
        setEnabled(!m_isDisabled);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_editor->label);
        // Qt widgets have no separate accessible value; the keys follow the hint.
        setAccessibleDescription(m_editor->hint.isEmpty() ? spokenKeys() : spokenKeys() + QStringLiteral(". ") + m_editor->hint);
        setToolTip(m_editor->help);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_editor->edit)
                m_editor->edit();
        });
    } else {
        if (m_isDisabled) {
            auto* faded = new QGraphicsOpacityEffect(this);
            faded->setOpacity(kDisabledOpacity);
            setGraphicsEffect(faded);
        }
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(spokenKeys());
    }
    applyScheme();
}

void PanelShortcutKeys::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    if (m_icon)
        m_icon->setColor(highlightColor(m_brand, m_hasConflict, scheme));
    if (m_placeholder)
        setTextColor(m_placeholder, BrandPalette::secondary(scheme));
}

void PanelShortcutKeys::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QAbstractButton::changeEvent(event);
}

QSize PanelShortcutKeys::sizeHint() const
{
    QSize size = layout()->sizeHint();
    size.setHeight(std::max(size.height(), kMinimumHeight));
    return size;
}

QSize PanelShortcutKeys::minimumSizeHint() const
{
    return sizeHint();
}

void PanelShortcutKeys::paintEvent(QPaintEvent*)
{
    if (!isMarked())
        return;
    QPainter painter(this);
    const QColor highlight = highlightColor(m_brand, m_hasConflict, colorScheme(this));
    const QRectF frame(rect());
    fillRounded(painter, frame, kCornerRadius, withOpacity(highlight, kMarkOpacity));
    strokeRoundedInside(painter, frame, kCornerRadius, highlight);
}

}  // namespace pennwick
