/*
 * Builds a panel from a header with a status dot and main switch, optional content, a slot for the
 * update card, and a footer. The switch reads and writes its value through a caller's binding, so
 * the panel holds no on/off state of its own. Colours are worked out again on each palette change.
 * The update notifier is looked up at construction and again when the panel is reparented or
 * shown; showing it also refreshes the login item if asked to, and lets the notifier check for
 * updates.
 */
#include "kit/ui/Panel.h"

#include "kit/ui/AppIcon.h"
#include "kit/ui/BrandBackground.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/Snapshot.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/UpdateCardSlot.h"
#include "kit/ui/UpdateNotifierEnvironment.h"
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

namespace {
// Keeps no colour itself: it asks the header at paint time, so setDotColor() has only to store the
// new colour and repaint the dot.
class DotView : public QWidget {
public:
    explicit DotView(PanelHeader* header)
        : QWidget(header)
        , m_header(header)
    {
        setFixedSize(PanelHeader::kDot, PanelHeader::kDot);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_header->dotColor());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    PanelHeader* m_header;
};
} // namespace

PanelHeader::PanelHeader(CorvaloBrand brand, const QString& status, const QColor& dotColor, BoolBinding isOn,
                         bool isSwitchEnabled, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_dotColor(dotColor)
    , m_isOn(std::move(isOn))
    , m_dot(new DotView(this))
    , m_status(wrappingLabel(status, this))
    , m_toggle(new KitSwitch(KitSwitch::Size::regular, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(new AppIcon(kIconSize, this), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name = plainLabel(m_brand.name, this);
    QFont headline = textStyleFont(TextStyle::headline, font());
    headline.setWeight(QFont::DemiBold);
    name->setFont(headline);
    texts->addWidget(name);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(4);
    m_status->setFont(textStyleFont(TextStyle::callout, font()));
    // Caps the wrapping status text at two lines of its own font, so this must follow setFont().
    m_status->setMaximumHeight(QFontMetrics(m_status->font()).lineSpacing() * 2);
    statusRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_status, 1, Qt::AlignVCenter);
    texts->addLayout(statusRow);
    row->addLayout(texts, 1);
    row->addSpacing(8 - kSpacing);

    m_toggle->setAccessibleName(m_brand.name);
    m_toggle->setMinimumSize(kSwitchArea, kSwitchArea);
    m_toggle->setEnabled(isSwitchEnabled);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    connect(m_toggle, &KitSwitch::toggled, this, [this](bool on) {
        if (m_isOn.set)
            m_isOn.set(on);
        // Reads the value back after writing it. If the setter refused the change, the switch
        // returns to what the getter reports.
        showValue();
    });
    showValue();
    applyScheme();
}

// Brings the switch and its tooltip in line with the binding. A binding without a getter counts as
// off.
void PanelHeader::showValue()
{
    const bool on = m_isOn.get ? m_isOn.get() : false;
    {
        // Without the blocker, setChecked() would emit toggled, and the handler would write the
        // value back through the binding and call this method again.
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(on);
    }
    // The tooltip names what a click will do, so it is the opposite of the current state.
    m_toggle->setToolTip(on ? QCoreApplication::translate("Kit", "Turn off")
                            : QCoreApplication::translate("Kit", "Turn on"));
}

void PanelHeader::setDotColor(const QColor& color)
{
    m_dotColor = color;
    m_dot->update();
}

void PanelHeader::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    setTextColor(m_status, BrandPalette::secondary(scheme));
    m_toggle->setTint(m_brand.accent(scheme));
}

void PanelHeader::changeEvent(QEvent* event)
{
    // A switch between light and dark reaches widgets as a palette change, so the scheme's colours
    // are set again here.
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

// Both public forms wrap their dot in the Dot variant and delegate to the constructor that builds
// the panel. A PanelStatus is kept as a status, so its colour can be worked out again for a new
// scheme.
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
    // Must be made before followNotifier() runs at the end, because notifier() prefers the sample
    // when there is one.
    if (CorvaloSnapshot::has(u"--snapshot-update"))
        m_sampleUpdate = new SampleUpdateNotifier(this);

    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(kSpacing);
    // dotColor() reads m_dot, which the initializer list has already set. The header has to exist
    // before applyScheme(), which passes it the dot's colour.
    m_header = new PanelHeader(m_brand, status, dotColor(), std::move(isOn), options.isSwitchEnabled, this);
    m_column->addWidget(m_header);
    if (m_content) {
        m_content->setParent(this);
        m_column->addWidget(m_content);
    }
    m_updateSlot = new UpdateCardSlot(m_brand, 0, this);
    m_column->addWidget(m_updateSlot);
    // Moves single members out of options. The flags read earlier are plain values, so the order
    // of those reads does not matter, but the callbacks must not be used after this.
    m_footer = new PanelFooter(m_brand, privacy, privacySymbol, std::move(showGuide),
                               std::move(options.showPreferences), std::move(options.preferencesFocusChanged),
                               std::move(options.footerAction), this);
    m_column->addWidget(m_footer);
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Both calls need the finished children: the first reaches into m_header and the second into
    // m_updateSlot.
    applyScheme();
    followNotifier();
}

CorvaloPanel::~CorvaloPanel() = default;

QColor CorvaloPanel::dotColor() const
{
    // A status gives a colour that depends on the scheme; a colour given by the caller is returned
    // unchanged in both schemes.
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

// The lookup starts from this widget, so its answer can depend on where the panel sits. That is
// why it is repeated after a parent change and on show.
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
        // setPalette() sends another PaletteChange, which leads back here through changeEvent().
        // The first pass sets the accent; the second finds the Highlight colour already equal and
        // stops. Without this test the calls would not end.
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

// Runs on each show, not just the first. The slot gets its notifier before checkIfDue() is called,
// so the card is already following the notifier that does the check.
void CorvaloPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followNotifier();
    // An item set on the panel takes the place of the shared one.
    if (m_refreshLoginItemOnAppear)
        (m_loginItem ? *m_loginItem : LoginItem::shared()).refresh();
    // There may be no notifier, in which case no check is made.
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

} // namespace pennwick
