/*
 * Wraps a text into a limited number of lines with Qt's text layout and draws the result. Laying
 * out and drawing are separate steps: layOut returns Lines that can be measured, kept and painted
 * again, while ClampedText::paint does both and drops the lines. When the text goes on past the
 * limit, the last shown line is shaped a second time as an elided line of its own, which takes the
 * original's place in painting.
 */
#include "app/views/browsing-views/ClampedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace pennwick {

namespace {

// A text layout breaks lines only at Unicode's line separator, not at a line feed.
QString withLineSeparators(QString text)
{
    return text.replace(u'\n', QChar::LineSeparator);
}

QList<QTextLayout::FormatRange> leadFormat(int length, const QColor& leadColor)
{
    QList<QTextLayout::FormatRange> formats;
    if (!leadColor.isValid() || length <= 0)
        return formats;
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = length;
    range.format.setForeground(leadColor);
    formats.append(range);
    return formats;
}

std::unique_ptr<QTextLayout> oneLine(const QString& text, const QFont& font, int leadLength, const QColor& leadColor)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    layout->setCacheEnabled(true);
    layout->setFormats(leadFormat(std::min(leadLength, int(text.size())), leadColor));
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // Wide enough that no break is expected: layOut has already elided the text to its width.
    line.setLineWidth(1e6);
    layout->endLayout();
    return layout;
}

}  // namespace

// Defined here because the header only forward declares QTextLayout, and destroying or moving its
// owning pointers needs the complete type.
ClampedText::Lines::Lines() = default;
ClampedText::Lines::~Lines() = default;
ClampedText::Lines::Lines(Lines&&) noexcept = default;
ClampedText::Lines& ClampedText::Lines::operator=(Lines&&) noexcept = default;

ClampedText::Lines ClampedText::layOut(double width, const QColor& leadColor) const
{
    Lines lines;
    const QFontMetricsF metrics(font);
    lines.lineSpacing_ = metrics.lineSpacing();
    if (text.isEmpty() || maxLines <= 0)
        return lines;

    const QString shownText = withLineSeparators(text);
    lines.layout_ = std::make_unique<QTextLayout>(shownText, font);
    QTextLayout& layout = *lines.layout_;
    // Without its cache a layout forgets its shaped glyphs once the lines are broken and
    // shapes the text again to draw it.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(leadFormat(leadLength, leadColor));
    layout.beginLayout();
    bool cut = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // One line past the limit is created just to learn that the text goes on; it is neither
        // counted nor placed.
        if (lines.count_ == maxLines) {
            cut = true;
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines.count_ * lines.lineSpacing_));
        ++lines.count_;
    }
    layout.endLayout();

    if (cut) {
        // The elided line starts where the last shown line did. Its lead is what remains of the
        // whole lead: 12 lead characters and a start at 8 leave 4 coloured, and a negative rest
        // colours none.
        const int start = layout.lineAt(lines.count_ - 1).textStart();
        const QString rest = shownText.mid(start).replace(QChar::LineSeparator, u' ');
        lines.cutLine_ = oneLine(metrics.elidedText(rest, Qt::ElideRight, width), font, leadLength - start, leadColor);
    }
    return lines;
}

void ClampedText::Lines::paint(QPainter& painter, QPointF topLeft, const QColor& color) const
{
    if (count_ == 0)
        return;
    painter.save();
    painter.setPen(color);
    const int whole = cutLine_ ? count_ - 1 : count_;
    for (int i = 0; i < whole; ++i)
        layout_->lineAt(i).draw(&painter, topLeft);
    if (cutLine_)
        cutLine_->draw(&painter, QPointF(topLeft.x(), topLeft.y() + whole * lineSpacing_));
    painter.restore();
}

void ClampedText::paint(QPainter& painter, QPointF topLeft, double width, const QColor& color,
                        const QColor& leadColor) const
{
    layOut(width, leadColor).paint(painter, topLeft, color);
}

}  // namespace pennwick
