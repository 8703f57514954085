#include "app/shell/StartScreenLayout.h"

#include "kit/ui/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

namespace {

constexpr int minimumWidth = 720;
constexpr int minimumHeight = 480;
constexpr int prominentHeight = 32;

}  // namespace

QVBoxLayout* StartScreenLayout::column(QWidget* screen, int maximumWidth, int spacing)
{
    auto* column = new QWidget(screen);
    column->setMaximumWidth(maximumWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setSpacing(spacing);
    stack->setContentsMargins(0, 0, 0, 0);
    return stack;
}

QLabel* StartScreenLayout::centredText(const QString& text, QWidget* parent)
{
    auto* label = wrappingLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

QPushButton* StartScreenLayout::prominentButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.1);
    button->setFont(font);
    button->setMinimumHeight(prominentHeight);
    // Filled with the desktop's accent colour, its label in the colour made to read on it, as
    // a capsule; the palette's roles keep it right in a light and a dark scheme. The focus
    // shows as a ring inside the capsule, since a style sheet draws nothing outside a widget.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 18px; border: none; border-radius: %1px;"
                                         " background-color: palette(highlight); color: palette(highlighted-text); }"
                                         "QPushButton:focus { border: 2px solid palette(highlighted-text); }"
                                         "QPushButton:pressed { background-color: palette(dark); }"
                                         "QPushButton:disabled { background-color: palette(mid); }")
                              .arg(prominentHeight / 2));
    return button;
}

// Grows without limit and keeps `column` centred in it. The column takes the room up to
// its maximum width, so that its texts wrap only where that is too narrow for them: at
// its preferred width a wrapping label would break even a short title in two.
void StartScreenLayout::centre(QWidget* screen, QWidget* column)
{
    constexpr int sideStretch = 1;
    constexpr int columnStretch = 8;
    screen->setMinimumSize(minimumWidth, minimumHeight);
    auto* outer = new QVBoxLayout(screen);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(sideStretch);
    row->addWidget(column, columnStretch);
    row->addStretch(sideStretch);
    outer->addLayout(row);
    outer->addStretch(1);
}

}  // namespace pennwick
