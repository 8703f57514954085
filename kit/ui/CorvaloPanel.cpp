/*
 * Stacks a header, optional content, an update slot and a footer in one column, and keeps them in
 * step with the colour scheme and the current update notifier. Both public constructors wrap their
 * dot in a Dot and delegate to the private one; the alternative it holds later decides whether the
 * brand's background and accent are applied. Palette changes lead to applyScheme(), and a new
 * parent or a showing leads to followNotifier(). Showing also refreshes the login item, if asked
 * to, and lets the notifier check.
 */
#include "kit/ui/CorvaloPanel.h"

#include "kit/ui/BrandBackground.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PanelHeader.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/Snapshot.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/UpdateCardSlot.h"
#include "kit/ui/UpdateNotifierEnvironment.h"
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

CorvaloPanel::CorvaloPanel(CorvaloBrand brand, const QString& status, PanelStatus state, BoolBinding isOn,
                           const QString& privacy, const QString& privacySymbol, std::function<void()> showGuide,
                           StatusOptions options, QWidget* content, QWidget* parent)
    : CorvaloPanel(std::move(brand), status, Dot(state), std::move(isOn), privacy, privacySymbol,
                   std::move(showGuide), std::move(options), content, parent)
{
}

// StatusOptions is filled by position here: the two empty values are the preferences callbacks,
// and the last two switch on the login-item refresh and the header's switch. Reordering its fields
// would change their meaning.
CorvaloPanel::CorvaloPanel(CorvaloBrand brand, const QString& status, const QColor& dotColor, BoolBinding isOn,
                           const QString& privacy, const QString& privacySymbol, std::function<void()> showGuide,
                           std::optional<PanelFooterAction> footerAction, QWidget* content, QWidget* parent)
    : CorvaloPanel(std::move(brand), status, Dot(dotColor), std::move(isOn), privacy, privacySymbol,
                   std::move(showGuide), StatusOptions{{}, {}, std::move(footerAction), true, true}, content, parent)
{
}

// The body must use brand_, as `brand` has been moved from. dot_ has to be set before the header
// is made, because dotColor() reads it.
CorvaloPanel::CorvaloPanel(CorvaloBrand brand, const QString& status, Dot dot, BoolBinding isOn,
                           const QString& privacy, const QString& privacySymbol, std::function<void()> showGuide,
                           StatusOptions options, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , dot_(std::move(dot))
    , refreshLoginItemOnAppear_(options.refreshLoginItemOnAppear)
    , column_(new QVBoxLayout(this))
    , content_(content)
{
    // Created before followNotifier() runs below, since notifier() prefers it to one set on a
    // widget.
    if (CorvaloSnapshot::has(u"--snapshot-update"))
        sampleUpdate_ = new SampleUpdateNotifier(this);

    column_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column_->setSpacing(kSpacing);
    header_ = new PanelHeader(brand_, status, dotColor(), std::move(isOn), options.isSwitchEnabled, this);
    column_->addWidget(header_);
    if (content_) {
        // The panel becomes the content's parent and so its owner. Null content simply leaves that
        // place out of the column.
        content_->setParent(this);
        column_->addWidget(content_);
    }
    updateSlot_ = new UpdateCardSlot(brand_, 0, this);
    column_->addWidget(updateSlot_);
    footer_ = new PanelFooter(brand_, privacy, privacySymbol, std::move(showGuide),
                               std::move(options.showPreferences), std::move(options.preferencesFocusChanged),
                               std::move(options.footerAction), this);
    column_->addWidget(footer_);
    // After padding, 368 - 2 * 16 = 336 pixels remain for the content.
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // These two come last because they dereference header_ and updateSlot_.
    applyScheme();
    followNotifier();
}

CorvaloPanel::~CorvaloPanel() = default;

QColor CorvaloPanel::dotColor() const
{
    // A status colour depends on the scheme and is worked out anew at each call; a caller's colour
    // is returned unchanged.
    if (const auto* status = std::get_if<PanelStatus>(&dot_))
        return panelStatusColor(*status, colorScheme(this));
    return std::get<QColor>(dot_);
}

UpdateNotifier* CorvaloPanel::notifier() const
{
    if (sampleUpdate_)
        return sampleUpdate_;
    return updateNotifier(this);
}

void CorvaloPanel::followNotifier()
{
    updateSlot_->setNotifier(notifier());
}

UpdateCard* CorvaloPanel::updateCard() const
{
    return updateSlot_->card();
}

void CorvaloPanel::applyScheme()
{
    header_->setDotColor(dotColor());
    if (drawsBrandChrome()) {
        QPalette tinted = palette();
        applyAccent(tinted, brand_, colorScheme(this));
        // setPalette() sends another PaletteChange, which returns here through changeEvent(). The
        // comparison ends that loop once the accent is in place.
        if (tinted.color(QPalette::Highlight) != palette().color(QPalette::Highlight))
            setPalette(tinted);
    }
}

void CorvaloPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    // Notifiers are looked up through the parents, so a new parent may bring a different one.
    if (event->type() == QEvent::ParentChange)
        followNotifier();
    QWidget::changeEvent(event);
}

void CorvaloPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Looked up again because a notifier may have been set on a parent, or an ancestor moved,
    // without any event reaching this panel.
    followNotifier();
    if (refreshLoginItemOnAppear_)
        (loginItem_ ? *loginItem_ : LoginItem::shared()).refresh();
    if (UpdateNotifier* current = notifier())
        current->checkIfDue();
}

void CorvaloPanel::paintEvent(QPaintEvent*)
{
    if (!drawsBrandChrome())
        return;
    QPainter painter(this);
    paintBrandBackground(painter, QRectF(rect()), brand_.color, colorScheme(this));
}

}  // namespace pennwick
