/*
 * Makes labels and action texts that show outside text literally, and gives labels the secondary
 * colour.
 */
#include "kit/ui/PlainText.h"

#include "kit/ui/Brand.h"
#include "kit/ui/WrappingLabel.h"

#include <QLabel>

namespace pennwick {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Set before the text, because a QLabel starts in Qt::AutoText and would render anything
    // resembling markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* wrappingLabel(const QString& text, QWidget* parent)
{
    return new WrappingLabel(text, parent);
}

void dimLabel(QLabel* label, ColorScheme scheme)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, BrandPalette::secondary(scheme));
    label->setPalette(palette);
}

QString actionText(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

} // namespace pennwick
