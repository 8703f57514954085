/*
 * Builds the centred message that stands in for a list of notes: a symbol or a turning ring, a
 * title and sometimes a description. The constructor asks ListMessages how the message looks and
 * lays out child widgets between two stretches, once; nothing here changes them afterwards, so
 * another message needs a new view. Two private widgets paint the pictures with the palette's
 * placeholder colour, read at each paint. The title and description are read back from the labels
 * themselves, so they match what is on screen.
 */
#include "app/views/browsing-views/NoteListMessageView.h"

#include "app/models/browsing/ListMessages.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/symbols/Symbols.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace pennwick {

namespace {

constexpr int symbolSide = 44;

QLabel* messageLabel(const QString& text, QWidget* parent)
{
    QLabel* label = wrappingLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// A magnifying glass, for the search that found nothing.
void paintSearchGlass(QPainter& painter, const QRectF& box, const QColor& color)
{
    // The glass is laid out on a grid of 20 units and scales with the box. In a box 44 wide a unit
    // is 2.2, which makes the lens radius 13.2 and the stroke 3.96.
    const double unit = box.width() / 20;
    QPen pen(color, 1.8 * unit, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(box.left() + 8.5 * unit, box.top() + 8.5 * unit);
    painter.drawEllipse(centre, 6 * unit, 6 * unit);
    // The handle starts on the lens's rim at 45 degrees: 6 / √2 is about 4.24 units right of and
    // below the centre, so it runs from about 12.74 to 18 on both axes.
    const double reach = 6 * unit / std::sqrt(2.0);
    painter.drawLine(centre + QPointF(reach, reach), QPointF(box.left() + 18 * unit, box.top() + 18 * unit));
}

// The message's symbol, drawn in the secondary colour of the palette it is shown in.
class MessageSymbol final : public QWidget {
public:
    MessageSymbol(QString symbol, QWidget* parent) : QWidget(parent), symbol_(std::move(symbol))
    {
        // A bare QWidget has no size hint of its own, so the fixed size is what keeps its place in
        // the layout.
        setFixedSize(symbolSide, symbolSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = palette().color(QPalette::PlaceholderText);
        // A name the symbol set doesn't know, an empty one included, falls back to the glass.
        if (hasSymbol(symbol_))
            paintSymbol(painter, symbol_, rect(), color);
        else
            paintSearchGlass(painter, rect(), color);
    }

private:
    QString symbol_;
};

// A ring of fading spokes turning while the folder is read.
class BusyIndicator final : public QWidget {
public:
    explicit BusyIndicator(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(24, 24);
        timer_.setInterval(80);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // One step each 80 ms over 8 spokes makes a full turn in 640 ms. The remainder keeps
            // the step within 0 to 7, which the opacity sum in paintEvent relies on.
            step_ = (step_ + 1) % spokes;
            update();
        });
    }

protected:
    // The timer runs just while the ring is shown, so a hidden one causes no wake-ups or repaints.
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        QColor color = palette().color(QPalette::PlaceholderText);
        for (int i = 0; i < spokes; ++i) {
            // Adding the number of spokes keeps the remainder from going negative. With step 3,
            // spoke 3 gets 0.25 and spoke 2, at (2 - 3 + 8) % 8 = 7, gets about 0.91; the next
            // step hands the brightest place to spoke 3, so the ring turns clockwise.
            color.setAlphaF(0.25 + 0.75 * double((i - step_ + spokes) % spokes) / spokes);
            painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
            // Each spoke is drawn straight up from the centre, and the rotation below moves the
            // next one 45 degrees on. The round cap reaches 10 + 1.1 = 11.1, inside the half side
            // of 12.
            painter.drawLine(QPointF(0, -5.5), QPointF(0, -10));
            painter.rotate(360.0 / spokes);
        }
    }

private:
    static constexpr int spokes = 8;
    QTimer timer_;
    int step_ = 0;
};

}  // namespace

NoteListMessageView::NoteListMessageView(NoteListMessage message, QString searchText, QWidget* parent)
    : QWidget(parent), message_(message)
{
    // Clicks, wheel turns and drags go to the widget under the message, as if it weren't there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const ListMessageLook look = ListMessages::look(message);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 16, 28, 16);
    layout->setSpacing(6);
    // Stretches centre the texts; centring the layout itself would size it by its
    // preferred height, which holds fewer lines than a narrow list wraps them into.
    layout->addStretch(1);

    QString title = look.title;
    QString description = look.description;
    // This title depends on the typed text, so it replaces the one from the look; for the other
    // kinds the search text is ignored.
    if (look.kind == ListMessageLook::Kind::noResults) {
        title = ListMessages::noResultsTitle(searchText);
        description = QCoreApplication::translate("NoteListMessage", "Check the spelling or try a new search.");
    }

    switch (look.kind) {
    // No label is made, so title() and description() give empty strings and the view stays blank.
    case ListMessageLook::Kind::nothing:
        break;
    case ListMessageLook::Kind::progress: {
        auto* busy = new BusyIndicator(this);
        layout->addWidget(busy, 0, Qt::AlignHCenter);
        title_ = messageLabel(title, this);
        title_->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(title_);
        // The name is set on the view itself, so a screen reader meets the message as one thing
        // and not just as separate labels.
        setAccessibleName(title);
        break;
    }
    case ListMessageLook::Kind::unavailable:
    case ListMessageLook::Kind::noResults: {
        layout->addWidget(new MessageSymbol(look.symbol, this), 0, Qt::AlignHCenter);
        layout->addSpacing(4);
        title_ = messageLabel(title, this);
        QFont titleFont = title_->font();
        // The scale is taken from the label's own point size, so it follows the application's
        // font: 10 points become 13.5.
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
        titleFont.setBold(true);
        title_->setFont(titleFont);
        layout->addWidget(title_);
        description_ = messageLabel(description, this);
        description_->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(description_);
        setAccessibleName(title);
        setAccessibleDescription(description);
        break;
    }
    }
    // The second stretch has the same weight as the first, so spare height is split evenly above
    // and below the content.
    layout->addStretch(1);
}

QString NoteListMessageView::title() const
{
    return title_ ? title_->text() : QString();
}

QString NoteListMessageView::description() const
{
    return description_ ? description_->text() : QString();
}

}  // namespace pennwick

#include "moc_NoteListMessageView.cpp"
