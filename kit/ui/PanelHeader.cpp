/*
 * Lays out the icon, the name above a dotted status line, and a switch tied to an outside boolean.
 * A toggle is written through the binding and then read back, so the switch shows the value the
 * binding reports, not the one clicked. Scheme colours are set once at construction and again on
 * each palette change.
 */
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

// Keeps no colour of its own but asks the header at each paint. The header is also its parent, so
// the pointer stays valid for as long as the dot can paint.
class DotView : public QWidget {
public:
    explicit DotView(PanelHeader* header)
        : QWidget(header)
        , header_(header)
    {
        setFixedSize(PanelHeader::kDot, PanelHeader::kDot);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(header_->dotColor());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    PanelHeader* header_;
};

}  // namespace

PanelHeader::PanelHeader(CorvaloBrand brand, const QString& status, const QColor& dotColor, BoolBinding isOn,
                         bool isSwitchEnabled, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , dotColor_(dotColor)
    , isOn_(std::move(isOn))
    , dot_(new DotView(this))
    , status_(wrappingLabel(status, this))
    , toggle_(new KitSwitch(KitSwitch::Size::regular, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(new AppIcon(kIconSize, this), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name = plainLabel(brand_.name, this);
    QFont headline = textStyleFont(TextStyle::headline, font());
    headline.setWeight(QFont::DemiBold);
    name->setFont(headline);
    texts->addWidget(name);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(4);
    status_->setFont(textStyleFont(TextStyle::callout, font()));
    // Caps the wrapping status at two lines: a line spacing of 17 gives at most 34.
    status_->setMaximumHeight(QFontMetrics(status_->font()).lineSpacing() * 2);
    statusRow->addWidget(dot_, 0, Qt::AlignVCenter);
    statusRow->addWidget(status_, 1, Qt::AlignVCenter);
    texts->addLayout(statusRow);
    row->addLayout(texts, 1);
    // Comes to 8 - 12 = -4, a correction to the row's own spacing ahead of the switch.
    row->addSpacing(8 - kSpacing);

    toggle_->setAccessibleName(brand_.name);
    toggle_->setMinimumSize(kSwitchArea, kSwitchArea);
    toggle_->setEnabled(isSwitchEnabled);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    connect(toggle_, &KitSwitch::toggled, this, [this](bool on) {
        // Without a setter the click is dropped, and showValue puts the switch back to what the
        // getter reports.
        if (isOn_.set)
            isOn_.set(on);
        showValue();
    });
    showValue();
    applyScheme();
}

void PanelHeader::showValue()
{
    // A binding without a getter counts as off.
    const bool on = isOn_.get ? isOn_.get() : false;
    {
        // setChecked would otherwise emit toggled, which writes to the binding and calls this
        // method again. The inner scope ends the blocking as soon as the state is set.
        const QSignalBlocker quiet(toggle_);
        toggle_->setChecked(on);
    }
    toggle_->setToolTip(on ? QCoreApplication::translate("Kit", "Turn off")
                            : QCoreApplication::translate("Kit", "Turn on"));
}

void PanelHeader::setDotColor(const QColor& color)
{
    dotColor_ = color;
    // The dot reads the colour while painting, so a repaint of that one child is enough.
    dot_->update();
}

void PanelHeader::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    setTextColor(status_, BrandPalette::secondary(scheme));
    toggle_->setTint(brand_.accent(scheme));
}

void PanelHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
