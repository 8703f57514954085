/*
 * Holds a list of option values, the chosen value and a function that turns a value into text, and
 * mirrors them in a checkable menu. Each menu entry carries its option as data, which is how
 * setSelection() finds the one to mark. A pick in the menu runs setSelection() and then
 * selectionChosen; a direct call to setSelection() updates marks and text without calling back.
 * sizeHint() and paintEvent() lay out from the same constants and must change together.
 */
#include "kit/ui/ChoiceMenu.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace pennwick {

namespace {
constexpr int kSidePadding = 10;
constexpr int kChevron = 8;
constexpr int kChevronGap = 6;
} // namespace

// `label` must hold a callable: rebuild() calls it for the options and showSelection() for the
// selection, so it is needed here even with an empty list.
ChoiceMenu::ChoiceMenu(QVariantList options, QVariant selection, Label label, QWidget* parent)
    : QPushButton(parent)
    , options_(std::move(options))
    , selection_(std::move(selection))
    , label_(std::move(label))
    , menu_(new QMenu(this))
{
    setFont(textStyleFont(TextStyle::callout, font()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMenu(menu_);
    setAccessibleRole(this, AccessibleRole::popUpChoice);
    rebuild();
}

void ChoiceMenu::setSelection(const QVariant& selection)
{
    // Only marks and texts change: the entries stay, since this may run from an entry's
    // own trigger, and deleting the entry there would pull it from under its signal.
    selection_ = selection;
    // A value that equals no option leaves every entry unchecked, yet the button still shows that
    // value's label.
    for (QAction* entry : menu_->actions())
        entry->setChecked(entry->data() == selection_);
    showSelection();
}

void ChoiceMenu::showSelection()
{
    const QString shown = label_(selection_);
    setText(actionText(shown));
    updateGeometry();
}

void ChoiceMenu::rebuild()
{
    menu_->clear();
    auto* group = new QActionGroup(menu_);
    group->setExclusive(true);
    for (const QVariant& option : options_) {
        QAction* entry = menu_->addAction(actionText(label_(option)));
        entry->setCheckable(true);
        entry->setChecked(option == selection_);
        entry->setData(option);
        group->addAction(entry);
        // The option is captured by value, so it does not depend on the list. The selection is
        // stored before the callback, so selection() already returns the new value there. Nothing
        // compares it with the old one, so picking the current entry again also calls back.
        connect(entry, &QAction::triggered, this, [this, option] {
            setSelection(option);
            if (selectionChosen)
                selectionChosen(option);
        });
    }
    showSelection();
}

QSize ChoiceMenu::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up with a pixel to spare, so the label never elides at its own width.
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(label_(selection_)))) + 1;
    // A label measuring 50.3 becomes 52, and the width 10 + 52 + 6 + 8 + 10 = 86. A font height of
    // 15.2 gives 16 + 8 = 24, while 13 gives 21 and is raised to 22.
    return {kSidePadding + textWidth + kChevronGap + kChevron + kSidePadding, std::max(22, int(std::ceil(metrics.height())) + 8)};
}

void ChoiceMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = colorScheme(this);
    const QRectF frame = QRectF(rect());
    paintGlass(painter, frame, frame.height() / 2, scheme);
    if (isDown())
        fillRounded(painter, frame, frame.height() / 2, BrandPalette::faint(scheme));
    const QColor ink = isEnabled() ? BrandPalette::primary(scheme) : BrandPalette::secondary(scheme);
    painter.setPen(ink);
    painter.setFont(font());
    // Takes away what sizeHint() added: 86 - 10 - 24 leaves the 52 pixels reserved for the label,
    // so it elides only when the button is made narrower than its hint.
    const QRectF textRect = frame.adjusted(kSidePadding, 0, -(kSidePadding + kChevronGap + kChevron), 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font()).elidedText(label_(selection_), Qt::ElideRight, int(textRect.width())));
    const QRectF chevron(frame.right() - kSidePadding - kChevron, frame.center().y() - kChevron / 2.0, kChevron,
                         kChevron);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal x = chevron.left(), w = chevron.width(), top = chevron.top(), h = chevron.height();
    // Two strokes in an 8-pixel square, the first pointing up with its tip at 0.8 and the second
    // pointing down with its tip at 7.2.
    painter.drawPolyline(QPolygonF{{x + w * 0.2, top + h * 0.4}, {x + w * 0.5, top + h * 0.1}, {x + w * 0.8, top + h * 0.4}});
    painter.drawPolyline(QPolygonF{{x + w * 0.2, top + h * 0.6}, {x + w * 0.5, top + h * 0.9}, {x + w * 0.8, top + h * 0.6}});
}

} // namespace pennwick
