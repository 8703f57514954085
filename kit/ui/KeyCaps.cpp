/*
 * Draws key names as a row of rounded caps and sizes the widget to fit them. capFrames() measures
 * the keys in the widget's font and lays the caps out from left to right. sizeHint() and
 * paintEvent() both work from those frames, so the size asked for matches what is drawn.
 */
#include "kit/ui/KeyCaps.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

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
    // Starts at position 0 and counts the end of each character; an empty text gives 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// The platform's quaternary fill: the primary colour, faint.
constexpr double kCapFillOpacity = 0.1;

}  // namespace

KeyCaps::KeyCaps(QStringList keys, QWidget* parent)
    : QWidget(parent)
    , keys_(std::move(keys))
{
    setFont(capFont(font()));
    setAccessibleName(keys_.join(QLatin1Char(' ')));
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
    for (const QString& key : keys_) {
        // A text 25 wide with two paddings of 8 makes a cap of 41, while a single character 12
        // wide is raised to 20.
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
    // QRect's right is the last pixel inside, hence the 1: caps of 20 and 41 with a gap of 4 end
    // at pixel 64 and need a width of 65.
    return {frames.last().right() + 1, frames.first().height()};
}

void KeyCaps::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = colorScheme(this);
    const QList<QRect> frames = capFrames();
    // Centres the caps when the widget is higher than they are: caps of 20 in a height of 30 start
    // at 5.
    const int top = (height() - sizeHint().height()) / 2;
    painter.setFont(font());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QRect frame = frames[i].translated(0, top);
        fillRounded(painter, QRectF(frame), kCornerRadius, withOpacity(BrandPalette::primary(scheme), kCapFillOpacity));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, keys_[i]);
    }
}

}  // namespace pennwick
