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

CorvaloPanel::CorvaloPanel(CorvaloBrand brand, const QString& status, const QColor& dotColor, BoolBinding isOn,
                           const QString& privacy, const QString& privacySymbol, std::function<void()> showGuide,
                           std::optional<PanelFooterAction> footerAction, QWidget* content, QWidget* parent)
    : CorvaloPanel(std::move(brand), status, Dot(dotColor), std::move(isOn), privacy, privacySymbol,
                   std::move(showGuide), StatusOptions{{}, {}, std::move(footerAction), true, true}, content, parent)
{
}

CorvaloPanel::CorvaloPanel(CorvaloBrand brand, const QString& status, Dot dot, BoolBinding isOn,
                           const QString& privacy, const QString& privacySymbol, std::function<void()> showGuide,
                           StatusOptions options, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_dot(std::move(dot))
    , m_refreshLoginItemOnAppear(options.refreshLoginItemOnAppear)
    , m_column(new QVBoxLayout(this))
    , m_content(content)
{
    if (CorvaloSnapshot::has(u"--snapshot-update"))
        m_sampleUpdate = new SampleUpdateNotifier(this);

    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(kSpacing);
    m_header = new PanelHeader(m_brand, status, dotColor(), std::move(isOn), options.isSwitchEnabled, this);
    m_column->addWidget(m_header);
    if (m_content) {
        m_content->setParent(this);
        m_column->addWidget(m_content);
    }
    m_updateSlot = new UpdateCardSlot(m_brand, 0, this);
    m_column->addWidget(m_updateSlot);
    m_footer = new PanelFooter(m_brand, privacy, privacySymbol, std::move(showGuide),
                               std::move(options.showPreferences), std::move(options.preferencesFocusChanged),
                               std::move(options.footerAction), this);
    m_column->addWidget(m_footer);
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    applyScheme();
    followNotifier();
}

CorvaloPanel::~CorvaloPanel() = default;

QColor CorvaloPanel::dotColor() const
{
    if (const auto* status = std::get_if<PanelStatus>(&m_dot))
        return panelStatusColor(*status, colorScheme(this));
    return std::get<QColor>(m_dot);
}

UpdateNotifier* CorvaloPanel::notifier() const
{
    if (m_sampleUpdate)
        return m_sampleUpdate;
    return updateNotifier(this);
}

void CorvaloPanel::followNotifier()
{
    m_updateSlot->setNotifier(notifier());
}

UpdateCard* CorvaloPanel::updateCard() const
{
    return m_updateSlot->card();
}

void CorvaloPanel::applyScheme()
{
    m_header->setDotColor(dotColor());
    if (drawsBrandChrome()) {
        QPalette tinted = palette();
        applyAccent(tinted, m_brand, colorScheme(this));
        if (tinted.color(QPalette::Highlight) != palette().color(QPalette::Highlight))
            setPalette(tinted);
    }
}

void CorvaloPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    if (event->type() == QEvent::ParentChange)
        followNotifier();
    QWidget::changeEvent(event);
}

void CorvaloPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followNotifier();
    if (m_refreshLoginItemOnAppear)
        (m_loginItem ? *m_loginItem : LoginItem::shared()).refresh();
    if (UpdateNotifier* current = notifier())
        current->checkIfDue();
}

void CorvaloPanel::paintEvent(QPaintEvent*)
{
    if (!drawsBrandChrome())
        return;
    QPainter painter(this);
    paintBrandBackground(painter, QRectF(rect()), m_brand.color, colorScheme(this));
}

}  // namespace pennwick
