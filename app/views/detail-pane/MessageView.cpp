/*
 * Lays out a symbol, a title and a description in the middle of the available space. The
 * constructor builds the widgets once, empty, and show() refills them for each message, so the
 * same view serves one message after another.
 */
#include "app/views/detail-pane/MessageView.h"

#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

MessageView::MessageView(QWidget* parent) : QWidget(parent)
{
    symbol_ = new SymbolView(QString(), this);
    symbol_->setSymbolSize(40);
    symbol_->setColor(palette().color(QPalette::PlaceholderText));
    title_ = wrappingLabel(QString(), this);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    description_ = wrappingLabel(QString(), this);
    description_->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* label : {title_, description_}) {
        // Filling the column's width lets the line wrap instead of being cut.
        label->setAlignment(Qt::AlignHCenter);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 24, 48, 24);
    column->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which keeps the group
    // centred.
    column->addStretch(1);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(title_);
    column->addWidget(description_);
    column->addStretch(1);
}

void MessageView::show(const PaneMessage& message)
{
    message_ = message;
    symbol_->setSymbolName(message.symbol);
    title_->setText(message.title);
    description_->setText(message.description.value_or(QString()));
    // A hidden label leaves no gap in the column, and its hidden state is also how
    // descriptionText() knows that there is no description.
    description_->setVisible(message.description.has_value());
}

QString MessageView::titleText() const { return title_->text(); }
// isHidden() and not !isVisible(): a label shown inside a view that is itself off screen is not
// visible, yet its text still counts.
QString MessageView::descriptionText() const { return description_->isHidden() ? QString() : description_->text(); }

}  // namespace pennwick

#include "moc_MessageView.cpp"
