/*
 * Measures and paints a single line made of a folder symbol and a name. The static functions hold
 * all the drawing and measuring, so a row's delegate can paint the line without a widget, and the
 * widget's own paintEvent goes through the same paint(). Both take the font from the text size,
 * which keeps measured and painted lines in step.
 */
#include "app/views/browsing-views/NotePlace.h"

#include "app/models/browsing/FontRoles.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pennwick {

namespace {
constexpr double symbolGap = 4;
}

NotePlace::NotePlace(QString name, TextSize size, QWidget* parent) : QWidget(parent), name_(std::move(name)), size_(size)
{
    // The name is painted and not held in a label, so assistive tools learn it from here.
    setAccessibleName(name_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont NotePlace::font(TextSize size)
{
    return RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::subheadline));
}

double NotePlace::height(TextSize size)
{
    return QFontMetricsF(font(size)).height();
}

QSize NotePlace::sizeHint() const
{
    const QFontMetricsF metrics(font(size_));
    // The symbol takes a square as high as the line. With a height of 15.2 and a name 60.3 wide
    // the sum is 79.5, rounded up to 80, since rounding down could leave the name too little room
    // and cut it.
    return QSize(int(std::ceil(metrics.height() + symbolGap + metrics.horizontalAdvance(name_))),
                 int(std::ceil(metrics.height())));
}

QSize NotePlace::minimumSizeHint() const
{
    // Room for the symbol's square alone; a narrow layout may squeeze the name out.
    return QSize(int(std::ceil(height(size_))), int(std::ceil(height(size_))));
}

void NotePlace::paint(QPainter& painter, const QRectF& rect, const QString& name, TextSize size, const QColor& color)
{
    const QFont placeFont = font(size);
    const QFontMetricsF metrics(placeFont);
    const double side = metrics.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The symbol a little smaller than the line, as a glyph of the text would be.
    const double inset = side * 0.1;
    paintSymbol(painter, u"folder", QRectF(rect.left() + inset, rect.top() + inset, side - 2 * inset, side - 2 * inset),
                color);
    painter.setFont(placeFont);
    painter.setPen(color);
    const double textLeft = rect.left() + side + symbolGap;
    // In a rectangle narrower than the symbol and gap the difference is negative, so it is held at
    // 0.
    const QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(0.0, rect.right() - textLeft));
    // drawText takes the baseline, so the ascent is added to put the text's top at the rectangle's
    // top.
    painter.drawText(QPointF(textLeft, rect.top() + metrics.ascent()), shown);
    painter.restore();
}

void NotePlace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), name_, size_, palette().color(QPalette::PlaceholderText));
}

}  // namespace pennwick

#include "moc_NotePlace.cpp"
