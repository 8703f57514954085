#include "kit/ui/WelcomeStepsLayout.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/AppIcon.h"
#include "kit/ui/FixedWindow.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesToggleRow.h"
#include "kit/ui/PrivacyLine.h"
#include "kit/ui/StepBadge.h"
#include "kit/ui/StepDots.h"
#include "kit/ui/WelcomeButton.h"
#include "kit/ui/WelcomeStep.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace pennwick {

namespace {

int idealHeight(const QWidget* widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// The step area's scroll view: as tall as the whole step when there is room, and
// scrolling it when the window is shorter.
class StepScroll : public QScrollArea {
public:
    StepScroll()
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidgetResizable(true);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        viewport()->setAutoFillBackground(false);
    }

    QSize sizeHint() const override
    {
        return {WelcomeStepsLayout::kContentWidth, widget() ? idealHeight(widget(), WelcomeStepsLayout::kContentWidth) : 0};
    }
    QSize minimumSizeHint() const override { return {WelcomeStepsLayout::kContentWidth, 0}; }
};

// The step's card: the caller's content on the brand's card fill.
class StepCard : public QWidget {
public:
    explicit StepCard(QWidget* content)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 8, 16, 8);
        column->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override { fillRounded(this, 16, BrandPalette::cardFill(colorScheme(this))); }
};

}  // namespace

WelcomeStepsLayout::WelcomeStepsLayout(CorvaloBrand brand, WelcomeStep step, QWidget* card, QWidget* parent)
    : PreferencesChrome(std::move(brand), kWidth, new QWidget, parent)
    , m_page(content())
{
    m_page->setFixedWidth(kContentWidth);
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    build(step, card);
}

int WelcomeStepsLayout::neededHeight(int stepHeight, int footerHeight)
{
    return stepHeight + kChromeMargins + kSpacing + footerHeight;
}

void WelcomeStepsLayout::showStep(WelcomeStep step, QWidget* card)
{
    build(step, card);
}

void WelcomeStepsLayout::build(const WelcomeStep& step, QWidget* card)
{
    auto* column = static_cast<QVBoxLayout*>(m_page->layout());
    for (QWidget* old : {static_cast<QWidget*>(m_scroll), m_footer}) {
        if (!old)
            continue;
        column->removeWidget(old);
        old->hide();
        // A button of the old step may be what asked for the new one.
        old->deleteLater();
    }
    m_skip = m_back = m_primary = nullptr;
    m_note = nullptr;
    m_stepLabel = nullptr;
    m_dots = nullptr;
    m_dimmed.clear();

    m_stepArea = buildStepArea(step, card);
    m_scroll = new StepScroll;
    m_scroll->setWidget(m_stepArea);
    // The scroll view would paint the step over the brand's background.
    m_stepArea->setAutoFillBackground(false);
    m_footer = buildFooter(step);
    column->addWidget(m_scroll, 1);
    column->addWidget(m_footer, 0);
    m_stepArea->installEventFilter(this);
    m_footer->installEventFilter(this);
    m_stepHeight = m_footerHeight = 0;
    scheduleMeasure();
}

QWidget* WelcomeStepsLayout::buildStepArea(const WelcomeStep& step, QWidget* card)
{
    auto* area = new QWidget;
    area->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);

    // The header: icon and title, then the lead.
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(new AppIcon(48), 0, Qt::AlignVCenter);
    QLabel* title = wrappingLabel(step.title);
    title->setFont(textStyleFont(TextStyle::largeTitle, font(), QFont::Bold));
    setAccessibleRole(title, AccessibleRole::heading);
    title->setMinimumHeight(48);
    titleRow->addWidget(title, 1, Qt::AlignVCenter);
    header->addLayout(titleRow);
    QLabel* lead = wrappingLabel(step.lead);
    lead->setFont(textStyleFont(TextStyle::title3, font()));
    dim(lead);
    header->addWidget(lead);
    column->addLayout(header);

    // The step: its badge, title and progress, then its card.
    auto* block = new QVBoxLayout;
    block->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    m_badge = new StepBadge(brand(), step.step, step.isStepDone);
    line->addWidget(m_badge, 0, Qt::AlignVCenter);
    QLabel* stepTitle = wrappingLabel(step.stepTitle);
    stepTitle->setFont(textStyleFont(TextStyle::title2, font(), QFont::DemiBold));
    setAccessibleRole(stepTitle, AccessibleRole::heading);
    line->addWidget(stepTitle, 1, Qt::AlignVCenter);
    line->addSpacing(8);
    if (step.stepLabel) {
        auto* progress = new QHBoxLayout;
        progress->setSpacing(8);
        m_stepLabel = plainLabel(*step.stepLabel);
        m_stepLabel->setFont(textStyleFont(TextStyle::title3, font()));
        dim(m_stepLabel);
        progress->addWidget(m_stepLabel, 0, Qt::AlignVCenter);
        m_dots = new StepDots(brand(), step.step, step.stepCount);
        progress->addWidget(m_dots, 0, Qt::AlignVCenter);
        line->addLayout(progress, 0);
    }
    block->addLayout(line);
    m_card = card;
    block->addWidget(new StepCard(card));
    column->addLayout(block);

    auto* privacy = new QWidget;
    auto* lines = new QVBoxLayout(privacy);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(new PrivacyLine(brand()));
    lines->addWidget(new PrivacyLine(step.privacy, step.privacySymbol));
    privacy->setFont(textStyleFont(TextStyle::title3, font()));
    column->addWidget(privacy);
    return area;
}

QWidget* WelcomeStepsLayout::buildFooter(const WelcomeStep& step)
{
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_loginRow = new PreferencesToggleRow(QCoreApplication::translate("Kit", "Open at Login"), std::nullopt,
                                          step.opensAtLogin);
    column->addWidget(m_loginRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    if (step.skip) {
        m_skip = new WelcomeButton(*step.skip, brand(), false);
        buttons->addWidget(m_skip, 0, Qt::AlignVCenter);
    }
    buttons->addStretch(1);
    if (step.back) {
        m_back = new WelcomeButton(*step.back, brand(), false);
        buttons->addWidget(m_back, 0, Qt::AlignVCenter);
    }
    m_primary = new WelcomeButton(step.primary, brand(), true);
    buttons->addWidget(m_primary, 0, Qt::AlignVCenter);
    column->addLayout(buttons);

    if (step.note) {
        m_note = wrappingLabel(*step.note);
        m_note->setFont(textStyleFont(TextStyle::title3, font()));
        dim(m_note);
        column->addWidget(m_note);
    }
    return footer;
}

void WelcomeStepsLayout::dim(QLabel* label)
{
    m_dimmed.push_back(label);
    dimLabel(label, colorScheme(this));
}

void WelcomeStepsLayout::changeEvent(QEvent* event)
{
    PreferencesChrome::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        for (const QPointer<QLabel>& label : m_dimmed)
            if (label)
                dimLabel(label, colorScheme(this));
}

void WelcomeStepsLayout::showEvent(QShowEvent* event)
{
    PreferencesChrome::showEvent(event);
    // Asks again on every showing: the window may have been sized by another page meanwhile.
    m_reported = 0;
    scheduleMeasure();
}

bool WelcomeStepsLayout::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_stepArea || watched == m_footer) && event->type() == QEvent::LayoutRequest)
        scheduleMeasure();
    return PreferencesChrome::eventFilter(watched, event);
}

void WelcomeStepsLayout::scheduleMeasure()
{
    if (m_measurePending)
        return;
    m_measurePending = true;
    QTimer::singleShot(0, this, [this] {
        m_measurePending = false;
        measure();
    });
}

void WelcomeStepsLayout::measure()
{
    m_stepHeight = idealHeight(m_stepArea, kContentWidth);
    m_footerHeight = idealHeight(m_footer, kContentWidth);
    m_scroll->updateGeometry();
    // Half a measurement would size the window wrongly.
    if (m_stepHeight <= 0 || m_footerHeight <= 0)
        return;
    const int needed = neededHeight(m_stepHeight, m_footerHeight);
    if (needed == m_reported)
        return;
    m_reported = needed;
    reportIdealSize(this, QSizeF(kWidth, needed));
}

void WelcomeStepsLayout::keyPressEvent(QKeyEvent* event)
{
    if (isDefaultActionKey(event) && m_primary) {
        m_primary->click();
        return;
    }
    PreferencesChrome::keyPressEvent(event);
}

}  // namespace pennwick
