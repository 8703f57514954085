/*
 * Lays out an action row: a main area with icon, title and optional badge, then an optional
 * trailing view. With an action the main area is a button that paints its own fill; without one it
 * is a plain widget that neither highlights nor reacts. The button stores pointer state in the
 * row, and the row works out the fill from it, the options and the scheme. Once a layout callback
 * is set, the row filters its parts' events and reports the frames that differ from the last ones
 * sent.
 */
#include "kit/ui/PanelActionRow.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pennwick {

// The clickable main area. It paints nothing but the fill, since the icon and texts are child
// widgets laid out on top.
class PanelActionRow::Button : public QAbstractButton {
public:
    explicit Button(PanelActionRow* row)
        : QAbstractButton(row)
        , row_(row)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    // QAbstractButton does not size itself from a layout, so both hints are taken from it. Before
    // the constructor installs the layout, they are an invalid QSize.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        fillRounded(painter, QRectF(rect()), kCornerRadius, row_->currentFill());
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            // Stored on the row because currentFill() reads it there. The event still goes on to
            // QAbstractButton afterwards.
            row_->isHovered_ = event->type() == QEvent::Enter;
            update();
        }
        return QAbstractButton::event(event);
    }

    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    PanelActionRow* row_;
};

PanelActionRow::PanelActionRow(const QString& title, const QString& symbol, CorvaloBrand brand, Options options,
                               Perform perform, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , options_(std::move(options))
    , icon_(new SymbolView(symbol))
    , texts_(new QWidget)
    , title_(wrappingLabel(title, texts_))
    , trailing_(trailing)
{
    // The main area's type is settled here, once: an empty function gives a plain widget and
    // leaves button_ null, which currentFill() takes as no fill.
    if (perform) {
        button_ = new Button(this);
        main_ = button_;
        connect(button_, &QAbstractButton::clicked, this, [perform = std::move(perform)] { perform(); });
        // A disabled button emits no clicked on user input, so the action cannot be run from it.
        button_->setEnabled(!options_.isDisabled);
        // Qt widgets have no separate accessible value; a reader announces it after the name.
        button_->setAccessibleName(options_.value && !options_.value->isEmpty() ? title + QStringLiteral(", ") + *options_.value
                                                                                    : title);
        button_->setAccessibleDescription(options_.hint.value_or(QString()));
    } else {
        main_ = new QWidget(this);
    }

    auto* inner = new QHBoxLayout(main_);
    inner->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    inner->setSpacing(kSpacing);
    // The icon and texts were made without a parent because main_ is not known until the action
    // has been examined. They are handed over here.
    icon_->setParent(main_);
    icon_->setFixedWidth(20);
    icon_->setAccessibleName(QString());
    inner->addWidget(icon_, 0, Qt::AlignVCenter);

    texts_->setParent(main_);
    texts_->setFont(textStyleFont(TextStyle::callout, font()));
    auto* textRow = new QHBoxLayout(texts_);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(kTextSpacing);
    title_->setMaximumHeight(QFontMetrics(texts_->font()).lineSpacing() * 2);
    // Ignored lets the title go below its natural width and wrap, so that a long title does not
    // push out the badge or widen the panel.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textRow->addWidget(title_, 1, Qt::AlignVCenter);
    if (options_.badge) {
        badge_ = plainLabel(*options_.badge, texts_);
        textRow->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    texts_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    inner->addWidget(texts_, 1);
    main_->setMinimumHeight(kMinimumHeight);
    main_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(main_, 1);
    if (trailing_) {
        trailing_->setParent(this);
        // The shortcut keeps its size; the title gives way.
        trailing_->setSizePolicy(QSizePolicy::Fixed, trailing_->sizePolicy().verticalPolicy());
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyScheme();
}

// Highlight comes before suggestion: a suggested row under the pointer gets the primary colour at
// 0.08, not the brand colour at 0.16. A disabled row is transparent in both cases.
QColor PanelActionRow::fill(bool highlighted, bool isSuggested, bool isDisabled, const QColor& brandColor,
                            ColorScheme scheme)
{
    if (highlighted && !isDisabled)
        return withOpacity(BrandPalette::primary(scheme), highlightOpacity);
    if (isSuggested && !isDisabled)
        return withOpacity(brandColor, suggestedOpacity);
    return Qt::transparent;
}

bool PanelActionRow::isHighlighted() const
{
    // When options_.hovered is set, even to false, the pointer is ignored.
    return options_.hovered.value_or(isHovered_);
}

QColor PanelActionRow::currentFill() const
{
    if (!button_)
        return Qt::transparent;
    return fill(isHighlighted(), options_.isSuggested, options_.isDisabled, brand_.color, colorScheme(this));
}

void PanelActionRow::applyScheme()
{
    icon_->setColor(brand_.accent(colorScheme(this)));
    icon_->fitToFirstLine(texts_->font());
    // Set again after fitToFirstLine() so that the icon column stays 20 wide and titles line up
    // from row to row.
    icon_->setFixedWidth(20);
}

void PanelActionRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

QRectF PanelActionRow::partFrame(PanelActionRowPart part) const
{
    const QWidget* widget = nullptr;
    switch (part) {
    case PanelActionRowPart::action: widget = main_; break;
    case PanelActionRowPart::icon: widget = icon_; break;
    case PanelActionRowPart::text: widget = texts_; break;
    case PanelActionRowPart::shortcut: widget = trailing_; break;
    }
    if (!widget)
        return {};
    // The icon and texts sit inside main_, so their own positions are not in the row's
    // coordinates; mapTo() adds up the offsets. A part that does not exist gives an empty
    // rectangle.
    return QRectF(QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()));
}

void PanelActionRow::setOnLayout(LayoutReport report)
{
    const bool watching = bool(report_);
    report_ = std::move(report);
    // The filters are installed when a callback arrives and none was set. Replacing one callback
    // with another just swaps it, and the new one hears of later changes, not of frames already
    // reported.
    if (watching || !report_)
        return;
    for (QWidget* part : {main_, static_cast<QWidget*>(icon_), texts_, trailing_})
        if (part)
            part->installEventFilter(this);
    reportChangedFrames();
}

bool PanelActionRow::eventFilter(QObject* watched, QEvent* event)
{
    if (report_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        reportChangedFrames();
    return QWidget::eventFilter(watched, event);
}

void PanelActionRow::reportChangedFrames()
{
    if (!report_)
        return;
    constexpr std::array parts{PanelActionRowPart::action, PanelActionRowPart::icon, PanelActionRowPart::text,
                               PanelActionRowPart::shortcut};
    for (PanelActionRowPart part : parts) {
        if (part == PanelActionRowPart::shortcut && !trailing_)
            continue;
        const QRectF frame = partFrame(part);
        // The enum value is the index, so a new PanelActionRowPart needs a larger reported_ array.
        // An empty slot equals no frame, so the first report always goes out.
        std::optional<QRectF>& last = reported_[size_t(part)];
        if (last == frame)
            continue;
        // Stored before the call, so if the callback causes another layout pass, the nested check
        // does not report this frame twice.
        last = frame;
        report_(part, frame);
    }
}

} // namespace pennwick
