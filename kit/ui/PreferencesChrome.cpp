/*
 * Frames a settings page: it paints the brand background, keeps the accent in the palette and lays
 * a focus ring overlay over the content. Show, hide and activation events feed the tracker, whose
 * callback copies its keyboard state to the widget and repaints the overlay. shown_ and active_
 * hold the state last reported, so one activation change heard through several events reaches the
 * tracker once.
 */
#include "kit/ui/PreferencesChrome.h"

#include "kit/ui/BrandBackground.h"
#include "kit/ui/FocusRingOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

PreferencesChrome::PreferencesChrome(CorvaloBrand brand, int width, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , content_(content)
    , overlay_(nullptr)
{
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kTopMargin, kMargin, kMargin);
    column->setSpacing(0);
    column->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);

    overlay_ = new FocusRingOverlay(this);
    overlay_->raise();
    tracker_.changed = [this] { keyboardUseChanged(); };
    setKeyboardUsed(this, false);
    applyTint();
}

PreferencesChrome::~PreferencesChrome()
{
    // The tracker is destroyed after this body has run, so its callback is cleared first and
    // cannot call into a half-destroyed widget.
    tracker_.changed = nullptr;
}

QRectF PreferencesChrome::focusRingBounds() const
{
    const QRectF control = overlay_->ringedControlBounds();
    // Growing an empty rectangle by the outset would make it look like a visible ring.
    if (control.isEmpty())
        return {};
    return control.adjusted(-kFocusRingOutset, -kFocusRingOutset, kFocusRingOutset, kFocusRingOutset);
}

void PreferencesChrome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBrandBackground(painter, rect(), brand_.color, colorScheme(this));
}

void PreferencesChrome::applyTint()
{
    const ColorScheme scheme = colorScheme(this);
    const QColor accent = brand_.accent(scheme);
    // setPalette() causes another PaletteChange, which leads back here; returning once the accent
    // is in place ends the loop. The mask check still lets the accent be set on a palette without
    // explicit roles, even if its colours happen to match.
    if (palette().color(QPalette::Active, QPalette::Highlight) == accent
        && palette().color(QPalette::Active, QPalette::Link) == accent
        && palette().resolveMask() != 0)
        return;
    QPalette tinted = palette();
    applyAccent(tinted, brand_, scheme);
    setPalette(tinted);
}

void PreferencesChrome::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
        applyTint();
        update();
        break;
    case QEvent::ActivationChange:
        followActivation();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

bool PreferencesChrome::event(QEvent* event)
{
    // Children added before the page is visible are left to showEvent().
    if (event->type() == QEvent::ChildAdded && isVisible())
        disableFocusEffect(this);
    // Only the window itself is told of an activation change; a page inside it hears
    // the activation, as every visible child does.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        followActivation();
    return QWidget::event(event);
}

void PreferencesChrome::followActivation()
{
    // Ignored while hidden, since showEvent() reads the activation afresh.
    if (shown_ && isActiveWindow() != active_) {
        active_ = isActiveWindow();
        tracker_.activeChanged(active_);
    }
}

void PreferencesChrome::showEvent(QShowEvent* event)
{
    disableFocusEffect(this);
    shown_ = true;
    active_ = isActiveWindow();
    tracker_.pageShown(active_);
    QWidget::showEvent(event);
}

void PreferencesChrome::hideEvent(QHideEvent* event)
{
    shown_ = false;
    tracker_.pageHidden();
    QWidget::hideEvent(event);
}

void PreferencesChrome::resizeEvent(QResizeEvent* event)
{
    // The overlay is in no layout, so it is sized by hand.
    overlay_->setGeometry(rect());
    overlay_->raise();
    QWidget::resizeEvent(event);
}

void PreferencesChrome::keyboardUseChanged()
{
    setKeyboardUsed(this, tracker_.keyboardUsed());
    overlay_->update();
}

} // namespace pennwick
