/*
 * Answers whether a widget is light or dark and tells widgets when that answer changes. An
 * explicit scheme lives in a dynamic property on a widget; colorScheme() climbs the parents until
 * it meets one and otherwise judges by palette. Nothing is cached, so setColorScheme() only has to
 * store the property and then send palette-change events down the tree. kitPalette() builds
 * palettes whose window and text colours colorSchemeOf() reads back as the same scheme.
 */
#include "kit/ui/ColorScheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace pennwick {

namespace {
// Both the writer and the reader use this key. The value is the scheme as an int, and an invalid
// variant means that none is fixed.
constexpr char kSchemeProperty[] = "pennwickColorScheme";
} // namespace

ColorScheme colorSchemeOf(const QPalette& palette)
{
    // The light kit palette gives window 236 against text 30, hence light; the dark one gives 39
    // against 242, hence dark. Equal lightness counts as light.
    const int window = palette.color(QPalette::Window).lightness();
    const int text = palette.color(QPalette::WindowText).lightness();
    return window < text ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme colorScheme(const QWidget* widget)
{
    // The climb does not stop at window borders: a dialog with a parent widget follows a scheme
    // fixed on that parent.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant fixed = w->property(kSchemeProperty);
        if (fixed.isValid())
            return fixed.toInt() == int(ColorScheme::dark) ? ColorScheme::dark : ColorScheme::light;
    }
    // The palette consulted is that of the widget asked about, not of the last ancestor reached. A
    // null widget counts as light.
    return widget ? colorSchemeOf(widget->palette()) : ColorScheme::light;
}

void setColorScheme(QWidget* widget, std::optional<ColorScheme> scheme)
{
    // Setting an invalid variant removes a dynamic property, so passing no scheme lets the widget
    // follow its ancestors or palette again. `widget` must not be null.
    widget->setProperty(kSchemeProperty, scheme ? QVariant(int(*scheme)) : QVariant());
    // Views that depend on the scheme listen for palette changes; tell them.
    QEvent changed(QEvent::PaletteChange);
    // sendEvent() delivers before it returns, so the property has to be stored first for handlers
    // to see the new scheme, and one event on the stack can serve for all. findChildren() is
    // recursive; descendants with a scheme of their own are told too, though their answer stays
    // the same.
    QCoreApplication::sendEvent(widget, &changed);
    for (QWidget* child : widget->findChildren<QWidget*>())
        QCoreApplication::sendEvent(child, &changed);
}

QPalette kitPalette(ColorScheme scheme)
{
    QPalette p;
    if (scheme == ColorScheme::light) {
        const QColor window(0xec, 0xec, 0xec), base(Qt::white), text(0x1d, 0x1d, 0x1f);
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, QColor(0xf5, 0xf5, 0xf5));
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, QColor(0xf6, 0xf6, 0xf6));
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe8));
        p.setColor(QPalette::ToolTipText, text);
        p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 0x60));
        p.setColor(QPalette::Light, Qt::white);
        p.setColor(QPalette::Midlight, QColor(0xe3, 0xe3, 0xe3));
        p.setColor(QPalette::Mid, QColor(0xb8, 0xb8, 0xb8));
        p.setColor(QPalette::Dark, QColor(0x9f, 0x9f, 0x9f));
        p.setColor(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
        p.setColor(QPalette::BrightText, Qt::white);
        // setColor() without a group writes the active, inactive and disabled groups alike, so the
        // Disabled overrides must come after the general colours or they would be overwritten.
        // Alpha 0x60 is 96 of 255, about 38 percent.
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0, 0x60));
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0, 0x60));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0, 0, 0, 0x60));
    } else {
        const QColor window(0x26, 0x26, 0x28), base(0x33, 0x33, 0x35), text(0xf2, 0xf2, 0xf2);
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2e));
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3c));
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3c));
        p.setColor(QPalette::ToolTipText, text);
        p.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 0x60));
        p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x52));
        p.setColor(QPalette::Midlight, QColor(0x44, 0x44, 0x46));
        p.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x32));
        p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
        p.setColor(QPalette::Shadow, Qt::black);
        p.setColor(QPalette::BrightText, Qt::white);
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(255, 255, 255, 0x60));
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(255, 255, 255, 0x60));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(255, 255, 255, 0x60));
    }
    // The accent roles are the same in both schemes, so they are set once, outside the branches.
    p.setColor(QPalette::Highlight, QColor(0x2f, 0x7c, 0xf6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x2f, 0x7c, 0xf6));
    return p;
}

} // namespace pennwick
