#include "kit/ui/PanelHeader.h"

#include "kit/ui/AppIcon.h"
#include "kit/ui/BrandBackground.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/UpdateCardSlot.h"
#include "kit/ui/UpdateNotifierEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

namespace {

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

}  // namespace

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
        showValue();
    });
    showValue();
    applyScheme();
}

void PanelHeader::showValue()
{
    const bool on = m_isOn.get ? m_isOn.get() : false;
    {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(on);
    }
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
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
