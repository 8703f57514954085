#include "app/views/detail-pane/SaveNoticeView.h"

#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pennwick {

SaveNoticeView::SaveNoticeView(QWidget* parent) : QWidget(parent)
{
    symbol_ = new SymbolView(QString(), this);
    title_ = wrappingLabel(QString(), this);
    titleFont_ = title_->font();
    titleFont_.setBold(true);
    title_->setFont(titleFont_);
    description_ = wrappingLabel(QString(), this);
    buttonRow_ = new QWidget(this);
    // The row stacks its buttons in a narrow pane rather than widening it.
    buttonRow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* buttonLine = new QBoxLayout(QBoxLayout::LeftToRight, buttonRow_);
    buttonLine->setContentsMargins(0, 6, 0, 0);
    buttonLine->setSpacing(8);
    buttonLine->addStretch(1);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(symbol_, 0, 0, Qt::AlignTop);
    grid->addWidget(title_, 0, 1);
    grid->addWidget(description_, 1, 1);
    grid->addWidget(buttonRow_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void SaveNoticeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeButtons();
}

void SaveNoticeView::arrangeButtons()
{
    auto* line = static_cast<QBoxLayout*>(buttonRow_->layout());
    int needed = line->spacing() * int(buttons_.size());
    for (const QPushButton* button : buttons_)
        needed += button->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    const bool fits = needed <= width() - margins.left() - margins.right();
    const auto direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (line->direction() != direction)
        line->setDirection(direction);
}

void SaveNoticeView::show(const SaveNotice& notice)
{
    if (notice == notice_ && !buttons_.empty())
        return;
    notice_ = notice;
    // Measured with the first notice, not as the pane is made: the bold title's font is
    // then loaded only by a window that shows one.
    if (!fitted_) {
        fitted_ = true;
        symbol_->fitToFirstLine(titleFont_);
    }
    symbol_->setSymbolName(notice.message.symbol);
    title_->setText(notice.message.title);
    description_->setText(notice.message.description.value_or(QString()));
    description_->setVisible(notice.message.description.has_value());
    auto* line = static_cast<QBoxLayout*>(buttonRow_->layout());
    for (QPushButton* button : buttons_) {
        line->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    for (const SaveAction action : notice.actions) {
        auto* button = new QPushButton(actionText(PaneMessages::actionTitle(action)), buttonRow_);
        // A click may change what the notice says; the answer runs once the click is over.
        connect(button, &QPushButton::clicked, this, [this, action] { emit chosen(action); }, Qt::QueuedConnection);
        line->addWidget(button);
        buttons_.push_back(button);
    }
    arrangeButtons();
}

QString SaveNoticeView::titleText() const { return title_->text(); }
QString SaveNoticeView::descriptionText() const { return description_->isHidden() ? QString() : description_->text(); }

void SaveNoticeView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in the text's own colour, faintly, so it reads on every tint, light or dark.
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.06f);
    QColor edge = fill;
    edge.setAlphaF(0.18f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace pennwick

#include "moc_SaveNoticeView.cpp"
