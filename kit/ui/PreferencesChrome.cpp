#include "kit/ui/PreferencesChrome.h"

#include "kit/ui/BrandBackground.h"
#include "kit/ui/FocusRingOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

PreferencesChrome::PreferencesChrome(CorvaloBrand brand, int width, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_content(content)
    , m_overlay(nullptr)
{
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kTopMargin, kMargin, kMargin);
    column->setSpacing(0);
    column->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);

    m_overlay = new FocusRingOverlay(this);
    m_overlay->raise();
    m_tracker.changed = [this] { keyboardUseChanged(); };
    setKeyboardUsed(this, false);
    applyTint();
}

PreferencesChrome::~PreferencesChrome()
{
    m_tracker.changed = nullptr;
}

QRectF PreferencesChrome::focusRingBounds() const
{
    const QRectF control = m_overlay->ringedControlBounds();
    if (control.isEmpty())
        return {};
    return control.adjusted(-kFocusRingOutset, -kFocusRingOutset, kFocusRingOutset, kFocusRingOutset);
}

void PreferencesChrome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBrandBackground(painter, rect(), m_brand.color, colorScheme(this));
}

void PreferencesChrome::applyTint()
{
    const ColorScheme scheme = colorScheme(this);
    const QColor accent = m_brand.accent(scheme);
    if (palette().color(QPalette::Active, QPalette::Highlight) == accent
        && palette().color(QPalette::Active, QPalette::Link) == accent
        && palette().resolveMask() != 0)
        return;
    QPalette tinted = palette();
    applyAccent(tinted, m_brand, scheme);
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
    if (m_shown && isActiveWindow() != m_active) {
        m_active = isActiveWindow();
        m_tracker.activeChanged(m_active);
    }
}

void PreferencesChrome::showEvent(QShowEvent* event)
{
    disableFocusEffect(this);
    m_shown = true;
    m_active = isActiveWindow();
    m_tracker.pageShown(m_active);
    QWidget::showEvent(event);
}

void PreferencesChrome::hideEvent(QHideEvent* event)
{
    m_shown = false;
    m_tracker.pageHidden();
    QWidget::hideEvent(event);
}

void PreferencesChrome::resizeEvent(QResizeEvent* event)
{
    m_overlay->setGeometry(rect());
    m_overlay->raise();
    QWidget::resizeEvent(event);
}

void PreferencesChrome::keyboardUseChanged()
{
    setKeyboardUsed(this, m_tracker.keyboardUsed());
    m_overlay->update();
}

} // namespace pennwick
