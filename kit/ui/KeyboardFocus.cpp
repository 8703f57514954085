#include "kit/ui/KeyboardFocus.h"

#include "kit/ui/Brand.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

namespace pennwick {

namespace {
constexpr char kKeyboardUsedProperty[] = "pennwickKeyboardUsed";
constexpr char kRingKindProperty[] = "pennwickFocusRingKind";
constexpr char kRingRadiusProperty[] = "pennwickFocusRingRadius";

class KeyDownFilter : public QObject {
public:
    explicit KeyDownFilter(std::function<void()> onKey)
        : m_onKey(std::move(onKey))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_onKey)
            m_onKey();
        return false;
    }

private:
    std::function<void()> m_onKey;
};
} // namespace

KeyboardUseMonitor::KeyboardUseMonitor() = default;

KeyboardUseMonitor::~KeyboardUseMonitor()
{
    stop();
}

void KeyboardUseMonitor::start(std::function<void()> onKey)
{
    if (m_token)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto filter = std::make_unique<KeyDownFilter>(std::move(onKey));
    app->installEventFilter(filter.get());
    m_token = std::move(filter);
}

void KeyboardUseMonitor::stop()
{
    if (m_token && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_token.get());
    m_token.reset();
}

void KeyboardUseTracker::pageShown(bool windowActive)
{
    if (windowActive)
        m_monitor.start([this] { setKeyboardUsed(true); });
}

void KeyboardUseTracker::pageHidden()
{
    m_monitor.stop();
}

void KeyboardUseTracker::activeChanged(bool windowActive)
{
    if (windowActive) {
        setKeyboardUsed(false);
        m_monitor.start([this] { setKeyboardUsed(true); });
    } else {
        m_monitor.stop();
    }
}

void KeyboardUseTracker::setKeyboardUsed(bool used)
{
    const bool was = m_session.keyboardUsed;
    m_session.keyboardUsed = used;
    if (was != used && changed)
        changed();
}

bool keyboardUsed(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant used = w->property(kKeyboardUsedProperty);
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
    QPen pen(BrandPalette::focusRing(scheme), kFocusRingWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(focusRingPath(controlBounds, shape));
    painter.restore();
}

namespace {
// Draws everything as the application style does, as if nothing had focus.
class NoFocusEffectStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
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
        explicit Unfocused(const QStyleOption* option)
            : m_option(const_cast<QStyleOption*>(option))
            , m_state(option ? option->state : QStyle::State())
        {
            if (m_option)
                m_option->state &= ~QStyle::State_HasFocus;
        }
        ~Unfocused()
        {
            if (m_option)
                m_option->state = m_state;
        }
        Unfocused(const Unfocused&) = delete;
        Unfocused& operator=(const Unfocused&) = delete;

        QStyleOption* m_option;
        QStyle::State m_state;
    };
};

QStyle* noFocusEffectStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new NoFocusEffectStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}
} // namespace

void disableFocusEffect(QWidget* root)
{
    QStyle* style = noFocusEffectStyle();
    if (root->style() != style)
        root->setStyle(style);
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->style() != style)
            child->setStyle(style);
}

} // namespace pennwick
