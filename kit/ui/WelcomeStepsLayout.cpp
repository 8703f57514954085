/*
 * Shows one setup step at a time: a scrolling step area above a footer that stays in place. Each
 * step is built from scratch by build(), which retires the old widgets, creates both parts and
 * watches them for layout requests. Such a request, a new step or a showing schedules one deferred
 * measurement, which adds up the ideal heights and asks the window for the total when it differs
 * from the last one reported. Text colours are renewed on a palette change through the list that
 * dim() fills.
 */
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

// Wrapped text has no single natural height, so widgets that can are asked for their height at the
// given width; the rest give their size hint.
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
        // Lets the step take the viewport's width and grow with it, instead of keeping a size of
        // its own.
        setWidgetResizable(true);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        viewport()->setAutoFillBackground(false);
    }

    QSize sizeHint() const override
    {
        return {WelcomeStepsLayout::kContentWidth, widget() ? idealHeight(widget(), WelcomeStepsLayout::kContentWidth) : 0};
    }
    // A minimum height of 0 lets the layout shrink the scroll area first when the window is short,
    // so the footer keeps its height.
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
    // The scheme is looked up on every paint, so the card needs no palette handling of its own.
    void paintEvent(QPaintEvent*) override { fillRounded(this, 16, BrandPalette::cardFill(colorScheme(this))); }
};

}  // namespace

// The base class receives an empty widget as its content, and content() hands it back as page_.
// The brand has been moved into the base, so later code reads it through brand().
WelcomeStepsLayout::WelcomeStepsLayout(CorvaloBrand brand, WelcomeStep step, QWidget* card, QWidget* parent)
    : PreferencesChrome(std::move(brand), kWidth, new QWidget, parent)
    , page_(content())
{
    page_->setFixedWidth(kContentWidth);
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    build(step, card);
}

int WelcomeStepsLayout::neededHeight(int stepHeight, int footerHeight)
{
    // A step of 400 and a footer of 120 need 400 + 80 + 32 + 120 = 632.
    return stepHeight + kChromeMargins + kSpacing + footerHeight;
}

void WelcomeStepsLayout::showStep(WelcomeStep step, QWidget* card)
{
    build(step, card);
}

void WelcomeStepsLayout::build(const WelcomeStep& step, QWidget* card)
{
    // The constructor installs this layout before its first call to build, so the cast holds.
    auto* column = static_cast<QVBoxLayout*>(page_->layout());
    // Both are null on the first build. Later, the old parts leave the layout and the screen at
    // once, while their deletion waits for the event loop.
    for (QWidget* old : {static_cast<QWidget*>(scroll_), footer_}) {
        if (!old)
            continue;
        column->removeWidget(old);
        old->hide();
        // A button of the old step may be what asked for the new one.
        old->deleteLater();
    }
    // Some of these are created only when the step asks for them. Without the reset they would
    // keep pointing at widgets of the old step that are about to be deleted.
    skip_ = back_ = primary_ = nullptr;
    note_ = nullptr;
    stepLabel_ = nullptr;
    dots_ = nullptr;
    dimmed_.clear();

    stepArea_ = buildStepArea(step, card);
    scroll_ = new StepScroll;
    scroll_->setWidget(stepArea_);
    // The scroll view would paint the step over the brand's background.
    stepArea_->setAutoFillBackground(false);
    footer_ = buildFooter(step);
    column->addWidget(scroll_, 1);
    column->addWidget(footer_, 0);
    // Content that changes size later, such as the caller's card, posts a layout request to these
    // widgets, and eventFilter turns it into a new measurement.
    stepArea_->installEventFilter(this);
    footer_->installEventFilter(this);
    // Back to "not measured". reported_ is kept, so a new step of the same total height causes no
    // new request to the window.
    stepHeight_ = footerHeight_ = 0;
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
    // The same height as the icon, so a title of one line is centred beside it.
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
    badge_ = new StepBadge(brand(), step.step, step.isStepDone);
    line->addWidget(badge_, 0, Qt::AlignVCenter);
    QLabel* stepTitle = wrappingLabel(step.stepTitle);
    stepTitle->setFont(textStyleFont(TextStyle::title2, font(), QFont::DemiBold));
    setAccessibleRole(stepTitle, AccessibleRole::heading);
    line->addWidget(stepTitle, 1, Qt::AlignVCenter);
    line->addSpacing(8);
    // The dots belong to the label: without a label they are left out too, and dots_ stays null
    // whatever the step count.
    if (step.stepLabel) {
        auto* progress = new QHBoxLayout;
        progress->setSpacing(8);
        stepLabel_ = plainLabel(*step.stepLabel);
        stepLabel_->setFont(textStyleFont(TextStyle::title3, font()));
        dim(stepLabel_);
        progress->addWidget(stepLabel_, 0, Qt::AlignVCenter);
        dots_ = new StepDots(brand(), step.step, step.stepCount);
        progress->addWidget(dots_, 0, Qt::AlignVCenter);
        line->addLayout(progress, 0);
    }
    block->addLayout(line);
    // Its new parent is inside the step area, so the card is deleted along with that area when
    // another step replaces this one.
    card_ = card;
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
    loginRow_ = new PreferencesToggleRow(QCoreApplication::translate("Kit", "Open at Login"), std::nullopt,
                                          step.opensAtLogin);
    column->addWidget(loginRow_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    if (step.skip) {
        skip_ = new WelcomeButton(*step.skip, brand(), false);
        buttons->addWidget(skip_, 0, Qt::AlignVCenter);
    }
    // The stretch keeps skip on the left and pushes back and primary to the right, whether or not
    // skip exists.
    buttons->addStretch(1);
    if (step.back) {
        back_ = new WelcomeButton(*step.back, brand(), false);
        buttons->addWidget(back_, 0, Qt::AlignVCenter);
    }
    primary_ = new WelcomeButton(step.primary, brand(), true);
    buttons->addWidget(primary_, 0, Qt::AlignVCenter);
    column->addLayout(buttons);

    if (step.note) {
        note_ = wrappingLabel(*step.note);
        note_->setFont(textStyleFont(TextStyle::title3, font()));
        dim(note_);
        column->addWidget(note_);
    }
    return footer;
}

void WelcomeStepsLayout::dim(QLabel* label)
{
    // Remembered so that changeEvent can dim it again in the new scheme. The list holds QPointers,
    // which turn null if a label is deleted.
    dimmed_.push_back(label);
    dimLabel(label, colorScheme(this));
}

void WelcomeStepsLayout::changeEvent(QEvent* event)
{
    PreferencesChrome::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        for (const QPointer<QLabel>& label : dimmed_)
            if (label)
                dimLabel(label, colorScheme(this));
}

void WelcomeStepsLayout::showEvent(QShowEvent* event)
{
    PreferencesChrome::showEvent(event);
    // Asks again on every showing: the window may have been sized by another page meanwhile.
    reported_ = 0;
    // With reported_ at 0 the next complete measurement is always sent, since a total includes at
    // least 112 of margins and gap.
    scheduleMeasure();
}

bool WelcomeStepsLayout::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed; it still goes on to the base class and to the widget.
    if ((watched == stepArea_ || watched == footer_) && event->type() == QEvent::LayoutRequest)
        scheduleMeasure();
    return PreferencesChrome::eventFilter(watched, event);
}

void WelcomeStepsLayout::scheduleMeasure()
{
    // Several requests in one turn of the event loop share a single measurement.
    if (measurePending_)
        return;
    measurePending_ = true;
    // A zero timer runs once control is back in the event loop, after the current changes are
    // complete. With the page as context, it is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before measuring, so a layout request that the measurement itself causes can
        // schedule another.
        measurePending_ = false;
        measure();
    });
}

void WelcomeStepsLayout::measure()
{
    stepHeight_ = idealHeight(stepArea_, kContentWidth);
    footerHeight_ = idealHeight(footer_, kContentWidth);
    // Tells the page's layout that the scroll area's size hint has changed. It comes before the
    // early returns, so it happens even when the window is not asked for anything.
    scroll_->updateGeometry();
    // Half a measurement would size the window wrongly.
    if (stepHeight_ <= 0 || footerHeight_ <= 0)
        return;
    const int needed = neededHeight(stepHeight_, footerHeight_);
    // An unchanged total ends here, so the layout requests that follow a resize do not ask the
    // window again and again.
    if (needed == reported_)
        return;
    reported_ = needed;
    reportIdealSize(this, QSizeF(kWidth, needed));
}

void WelcomeStepsLayout::keyPressEvent(QKeyEvent* event)
{
    // click() does nothing while the button is disabled, so the key cannot get past a disabled
    // primary action, yet the event is still consumed.
    if (isDefaultActionKey(event) && primary_) {
        primary_->click();
        return;
    }
    PreferencesChrome::keyPressEvent(event);
}

}  // namespace pennwick
