#include "kit/ui/PreferencesChoiceMenu.h"

#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

namespace pennwick {

PreferencesChoiceMenu::PreferencesChoiceMenu(const QString& title, QVariantList options, QVariant selection,
                                             Label label, QWidget* parent)
    : ChoiceMenu(std::move(options), std::move(selection), std::move(label), parent)
{
    setAccessibleName(title);
    setFont(kitFont(CorvaloFont::support, font()));
    setFocusRing(this, FocusRingShape::capsule());
}

QSize PreferencesChoiceMenu::sizeHint() const
{
    // The style gives the label only its button margin, a few pixels short of the arrow.
    constexpr int labelPadding = 6;
    QSize size = QPushButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() - arrow;
    // Rounded up with a pixel to spare, so the label never elides at its own width.
    const int label = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 1;
    size.rwidth() += std::max(0, label + 2 * labelPadding - room);
    return size;
}

}  // namespace pennwick
