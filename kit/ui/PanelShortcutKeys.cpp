/*
 * Builds a box of key caps or placeholder text that is either a button or a passive display,
 * depending on whether an editor was given. Both constructors store their arguments and then run
 * build, which creates the children once. Later palette changes only recolour those children, and
 * painting adds a tinted frame behind them when the shortcut is marked.
 */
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

// Leaves editor_ empty, which is what makes build choose the passive form.
PanelShortcutKeys::PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, CorvaloBrand brand,
                                     bool hasConflict, bool isDisabled, QWidget* parent)
    : QAbstractButton(parent)
    , keys_(std::move(keys))
    , placeholderText_(std::move(placeholder))
    , brand_(std::move(brand))
    , isEditing_(false)
    , hasConflict_(hasConflict)
    , isDisabled_(isDisabled)
{
    build();
}

PanelShortcutKeys::PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, CorvaloBrand brand,
                                     bool isEditing, bool hasConflict, bool isDisabled, Editor editor,
                                     QWidget* parent)
    : QAbstractButton(parent)
    , keys_(std::move(keys))
    , placeholderText_(std::move(placeholder))
    , brand_(std::move(brand))
    , isEditing_(isEditing)
    , hasConflict_(hasConflict)
    , isDisabled_(isDisabled)
    , editor_(std::move(editor))
{
    build();
}

QColor PanelShortcutKeys::highlightColor(const CorvaloBrand& brand, bool hasConflict, ColorScheme scheme)
{
    return hasConflict ? attentionColor(scheme) : brand.accent(scheme);
}

std::optional<QString> PanelShortcutKeys::statusSymbol(bool isEditing, bool hasConflict)
{
    // A conflict is tested first, so a shortcut that is being edited and also clashes shows the
    // warning, not the pencil.
    if (hasConflict)
        return QStringLiteral("exclamationmark.circle");
    if (isEditing)
        return QStringLiteral("pencil");
    return std::nullopt;
}

QString PanelShortcutKeys::spokenKeys() const
{
    // A placeholder wins over the keys even if both are given. Without one, the keys "Ctrl" and
    // "K" become "Ctrl K". This is the accessible name of the passive form and the start of the
    // button's description.
    return placeholderText_.value_or(keys_.join(QLatin1Char(' ')));
}

double PanelShortcutKeys::drawnOpacity() const
{
    // Only the passive form is faded here, to 0.5; with an editor the value stays 1.0 and build
    // disables the widget instead.
    return !editor_ && isDisabled_ ? kDisabledOpacity : 1.0;
}

void PanelShortcutKeys::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kHorizontalPadding, 0, kHorizontalPadding, 0);
    row->setSpacing(kSpacing);
    if (const auto symbol = statusSymbol(isEditing_, hasConflict_)) {
        icon_ = new SymbolView(*symbol, this);
        // Sized from the callout font: a height of 20 gives a symbol of 16.
        icon_->setSymbolSize(QFontMetrics(textStyleFont(TextStyle::callout, font())).height() * 0.8);
        icon_->setFixedWidth(kIconWidth);
        icon_->setAccessibleName(QString());
        row->addWidget(icon_, 0, Qt::AlignVCenter);
    }
    // Exactly one of placeholder_ and caps_ is created and the other stays null, so users of the
    // accessors must check.
    if (placeholderText_) {
        placeholder_ = plainLabel(*placeholderText_, this);
        placeholder_->setFont(textStyleFont(TextStyle::callout, font()));
        row->addWidget(placeholder_, 0, Qt::AlignVCenter);
    } else {
        caps_ = new KeyCaps(keys_, this);
        row->addWidget(caps_, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    if (editor_) {
        // Disabling the widget also stops its clicks, so the handler below need not look at
        // isDisabled_.
        setEnabled(!isDisabled_);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(editor_->label);
        // Qt widgets have no separate accessible value; the keys follow the hint.
        setAccessibleDescription(editor_->hint.isEmpty() ? spokenKeys() : spokenKeys() + QStringLiteral(". ") + editor_->hint);
        setToolTip(editor_->help);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (editor_->edit)
                editor_->edit();
        });
    } else {
        if (isDisabled_) {
            // The effect fades the whole widget, children included, and belongs to it as its
            // parent.
            auto* faded = new QGraphicsOpacityEffect(this);
            faded->setOpacity(kDisabledOpacity);
            setGraphicsEffect(faded);
        }
        // The passive form takes no focus and lets mouse events through to whatever lies beneath,
        // although it is a button by type.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(spokenKeys());
    }
    // Must follow the creation of the children, since it colours only those that exist.
    applyScheme();
}

void PanelShortcutKeys::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    if (icon_)
        icon_->setColor(highlightColor(brand_, hasConflict_, scheme));
    if (placeholder_)
        setTextColor(placeholder_, BrandPalette::secondary(scheme));
}

void PanelShortcutKeys::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QAbstractButton::changeEvent(event);
}

QSize PanelShortcutKeys::sizeHint() const
{
    // Takes the width from the layout and raises the height if needed: a content height of 24
    // becomes 36.
    QSize size = layout()->sizeHint();
    size.setHeight(std::max(size.height(), kMinimumHeight));
    return size;
}

QSize PanelShortcutKeys::minimumSizeHint() const
{
    // Equal to the preferred size, so layouts that respect the minimum do not squeeze the keys.
    return sizeHint();
}

void PanelShortcutKeys::paintEvent(QPaintEvent*)
{
    // Unmarked boxes paint nothing themselves, leaving only the child widgets visible.
    if (!isMarked())
        return;
    QPainter painter(this);
    const QColor highlight = highlightColor(brand_, hasConflict_, colorScheme(this));
    const QRectF frame(rect());
    // The fill is the highlight at 0.12 opacity, and the full-strength outline goes on top so that
    // it is not tinted over.
    fillRounded(painter, frame, kCornerRadius, withOpacity(highlight, kMarkOpacity));
    strokeRoundedInside(painter, frame, kCornerRadius, highlight);
}

}  // namespace pennwick
