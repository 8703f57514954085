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
#include <QTextBoundaryFinder>

namespace pennwick {

namespace {
QFont capFont(const QFont& base)
{
    QFont font = textStyleFont(TextStyle::callout, base);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Characters as a reader counts them: "é" written as e and a combining accent is one.
int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// The platform's quaternary fill: the primary colour, faint.
constexpr double kCapFillOpacity = 0.1;
} // namespace

KeyCaps::KeyCaps(QStringList keys, QWidget* parent)
    : QWidget(parent)
    , m_keys(std::move(keys))
{
    setFont(capFont(font()));
    setAccessibleName(m_keys.join(QLatin1Char(' ')));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int KeyCaps::horizontalPadding(const QString& key)
{
    return characterCount(key) < 2 ? 0 : kWidePadding;
}

QList<QRect> KeyCaps::capFrames() const
{
    const QFontMetrics metrics(font());
    const int height = std::max(kMinimumSide, metrics.height());
    QList<QRect> frames;
    int x = 0;
    for (const QString& key : m_keys) {
        const int width = std::max(kMinimumSide, metrics.horizontalAdvance(key) + 2 * horizontalPadding(key));
        frames.append(QRect(x, 0, width, height));
        x += width + kSpacing;
    }
    return frames;
}

QSize KeyCaps::sizeHint() const
{
    const QList<QRect> frames = capFrames();
    if (frames.isEmpty())
        return {0, 0};
    return {frames.last().right() + 1, frames.first().height()};
}

void KeyCaps::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = colorScheme(this);
    const QList<QRect> frames = capFrames();
    const int top = (height() - sizeHint().height()) / 2;
    painter.setFont(font());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QRect frame = frames[i].translated(0, top);
        fillRounded(painter, QRectF(frame), kCornerRadius, withOpacity(BrandPalette::primary(scheme), kCapFillOpacity));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, m_keys[i]);
    }
}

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

} // namespace pennwick
