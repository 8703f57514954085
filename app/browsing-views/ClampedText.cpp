/*
 * Wraps a text to a width, keeps at most maxLines lines and draws them one by one. Counting,
 * measuring and painting all go through layOut after the same separator conversion, so the height
 * measured for a width matches what paint draws at that width. paint then lays out each kept line
 * again on its own, which lets the last one be elided and the lead colour run on across lines.
 */
#include "app/browsing-views/ClampedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <vector>

namespace pennwick {

namespace {

struct Lines {
    std::vector<std::pair<int, int>> spans;  // start and length of each shown line
    bool cut = false;                         // text remains after the last shown line
};

Lines layOut(QTextLayout& layout, double width, int maxLines)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Lines lines;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // One line beyond the limit is asked for on purpose: with maxLines 2, a valid third line
        // sets cut and is not recorded.
        if (int(lines.spans.size()) == maxLines) {
            lines.cut = true;
            break;
        }
        line.setLineWidth(width);
        lines.spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

QList<QTextLayout::FormatRange> leadFormat(int start, int length, int leadLength, const QColor& leadColor)
{
    QList<QTextLayout::FormatRange> formats;
    // leadLength counts from the start of the whole text, a format range from the start of its own
    // line. With leadLength 12, a line of 8 characters starting at 0 is coloured whole, and the
    // next, starting at 8, gets its first 4.
    if (!leadColor.isValid() || leadLength <= start)
        return formats;
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = std::min(leadLength - start, length);
    range.format.setForeground(leadColor);
    formats.append(range);
    return formats;
}

}  // namespace

namespace {

// A text layout breaks lines only at Unicode's line separator, not at a line feed.
QString withLineSeparators(QString text)
{
    return text.replace(u'\n', QChar::LineSeparator);
}

}  // namespace

int ClampedText::lineCount(double width) const
{
    if (text.isEmpty() || maxLines <= 0)
        return 0;
    QTextLayout layout(withLineSeparators(text), font);
    return int(layOut(layout, width, maxLines).spans.size());
}

double ClampedText::height(double width) const
{
    return lineCount(width) * QFontMetricsF(font).lineSpacing();
}

double ClampedText::ascent() const
{
    return QFontMetricsF(font).ascent();
}

void ClampedText::paint(QPainter& painter, QPointF topLeft, double width, const QColor& color,
                        const QColor& leadColor) const
{
    if (text.isEmpty() || maxLines <= 0)
        return;
    const QString shownText = withLineSeparators(text);
    QTextLayout layout(shownText, font);
    const Lines lines = layOut(layout, width, maxLines);
    const QFontMetricsF metrics(font);
    const double lineSpacing = metrics.lineSpacing();
    painter.save();
    painter.setPen(color);
    for (std::size_t i = 0; i < lines.spans.size(); ++i) {
        const bool last = i + 1 == lines.spans.size();
        const auto [start, length] = lines.spans[i];
        QString shown = shownText.mid(start, length);
        // The break that ends a line belongs to nobody once the line is drawn alone.
        while (shown.endsWith(u' ') || shown.endsWith(QChar::LineSeparator))
            shown.chop(1);
        // Eliding starts from all the remaining text, because the line's own span already fits and
        // would get no ellipsis.
        if (last && lines.cut)
            shown = metrics.elidedText(shownText.mid(start).replace(QChar::LineSeparator, u' '), Qt::ElideRight, width);
        QTextLayout one(shown, font);
        one.setFormats(leadFormat(start, int(shown.size()), leadLength, leadColor));
        one.beginLayout();
        QTextLine line = one.createLine();
        // The line was fitted before, so this width only has to be large enough that it does not
        // wrap again.
        line.setLineWidth(1e6);
        one.endLayout();
        one.draw(&painter, QPointF(topLeft.x(), topLeft.y() + double(i) * lineSpacing));
    }
    painter.restore();
}

}  // namespace pennwick
