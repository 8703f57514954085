/*
 * Keeps facts about focus rings as dynamic properties on widgets, draws the rings and switches off
 * the style's own focus drawing. setKeyboardUsed() and setFocusRing() write the properties that
 * keyboardUsed() and focusRingOf() read, so a control needs no special class to have a ring.
 * disableFocusEffect() gives a widget and its descendants one shared proxy style, which hides the
 * focus state from the underlying style during the draw calls it overrides.
 */
#include "kit/ui/KeyboardFocus.h"

#include "kit/ui/Brand.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

namespace pennwick {

namespace {

constexpr char kKeyboardUsedProperty[] = "pennwickKeyboardUsed";

// This property alone decides whether a control has a ring; the radius is read only when it is
// set.
constexpr char kRingKindProperty[] = "pennwickFocusRingKind";

constexpr char kRingRadiusProperty[] = "pennwickFocusRingRadius";

// Draws everything as the application style does, as if nothing had focus.
class NoFocusEffectStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The focus rectangle is a primitive of its own, so clearing the focus bit would not stop
        // it; it is skipped whole.
        if (element == PE_FrameFocusRect)
            return;
        Unfocused guard(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        Unfocused guard(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        Unfocused guard(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // Widgets build their options on the stack for this one call, so clearing the
    // focus bit for its length and putting it back changes nothing they keep.
    struct Unfocused {
        // A null option is accepted and left alone.
        explicit Unfocused(const QStyleOption* option)
            : option_(const_cast<QStyleOption*>(option))
            , state_(option ? option->state : QStyle::State())
        {
            if (option_)
                option_->state &= ~QStyle::State_HasFocus;
        }
        ~Unfocused()
        {
            // Puts back the whole saved state, after the base style has finished drawing.
            if (option_)
                option_->state = state_;
        }
        // A copy would write the state back a second time, so copying is ruled out.
        Unfocused(const Unfocused&) = delete;
        Unfocused& operator=(const Unfocused&) = delete;

        QStyleOption* option_;
        QStyle::State state_;
    };
};

QStyle* noFocusEffectStyle()
{
    // The pointer turns null when the application deletes the style, so a later call makes a new
    // one instead of using a dead one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new NoFocusEffectStyle;
        // QWidget::setStyle() does not take ownership, so the application object owns the shared
        // style.
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

bool keyboardUsed(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant used = w->property(kKeyboardUsedProperty);
        // The nearest widget that carries the property decides, even with false: a panel set to
        // false inside a page set to true answers false for its controls.
        if (used.isValid())
            return used.toBool();
    }
    return false;
}

void setKeyboardUsed(QWidget* host, bool used)
{
    host->setProperty(kKeyboardUsedProperty, used);
}

void setFocusRing(QWidget* control, std::optional<FocusRingShape> shape)
{
    // Setting an invalid QVariant removes a dynamic property, so passing no shape leaves the
    // control as if it never had a ring.
    control->setProperty(kRingKindProperty, shape ? QVariant(int(shape->kind)) : QVariant());
    control->setProperty(kRingRadiusProperty, shape ? QVariant(shape->cornerRadius) : QVariant());
}

std::optional<FocusRingShape> focusRingOf(const QWidget* control)
{
    const QVariant kind = control->property(kRingKindProperty);
    if (!kind.isValid())
        return std::nullopt;
    return FocusRingShape{FocusRingShape::Kind(kind.toInt()), control->property(kRingRadiusProperty).toReal()};
}

QPainterPath focusRingPath(const QRectF& controlBounds, const FocusRingShape& shape)
{
    // The path is the middle of the stroke, so half the pen's width falls on either side of this
    // outset rectangle.
    const QRectF ring = controlBounds.adjusted(-kFocusRingOutset, -kFocusRingOutset, kFocusRingOutset, kFocusRingOutset);
    QPainterPath path;
    switch (shape.kind) {
    case FocusRingShape::Kind::rectangle:
        path.addRect(ring);
        break;
    case FocusRingShape::Kind::roundedRectangle:
        path.addRoundedRect(ring, shape.cornerRadius, shape.cornerRadius);
        break;
    case FocusRingShape::Kind::capsule: {
        // Half the shorter side makes the ends full half circles: a ring of 80 by 24 gets a radius
        // of 12. It is taken from the grown rectangle, not from the control.
        const qreal radius = std::min(ring.width(), ring.height()) / 2;
        path.addRoundedRect(ring, radius, radius);
        break;
    }
    }
    return path;
}

void paintFocusRing(QPainter& painter, const QRectF& controlBounds, const FocusRingShape& shape, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The miter join keeps the corners of a plain rectangle sharp.
    QPen pen(BrandPalette::focusRing(scheme), kFocusRingWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(focusRingPath(controlBounds, shape));
    painter.restore();
}

void disableFocusEffect(QWidget* root)
{
    QStyle* style = noFocusEffectStyle();
    // Setting a style polishes the widget anew, so one that already has it is skipped and repeated
    // calls stay cheap.
    if (root->style() != style)
        root->setStyle(style);
    // A style set on a widget does not pass to its children, so each descendant gets it here.
    // Those added later need another call.
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->style() != style)
            child->setStyle(style);
}

}  // namespace pennwick
