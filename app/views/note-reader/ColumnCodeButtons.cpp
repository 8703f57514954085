/*
 * Keeps a copy button on the header of each code block in view. place() runs when the column
 * starts, its places change, it scrolls or the viewport is resized, and hands the buttons of
 * blocks that left to those that came. Since a button has no lasting block, a click looks up the
 * one it stands on now, copies its text and tells that block's feedback. Feedback is kept by block
 * id, apart from the buttons, so a confirmation is still there when its block scrolls out and
 * back.
 */
#include "app/views/note-reader/ColumnCodeButtons.h"

#include "app/views/note-reader/ColumnMarks.h"
#include "app/views/note-reader/CopyFeedback.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "kit/ui/symbols/Symbols.h"
#include "kit/ui/ReturnClicks.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace pennwick {

using namespace ReaderMetrics;

namespace {

QIcon symbolIcon(const QString& name, const QColor& color, int side, double scale)
{
    QPixmap pixmap(QSize(side, side) * scale);
    // Set before painting, so the symbol is drawn in logical units: a side of 12 at scale 2 fills
    // 24 by 24 pixels.
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintSymbol(p, name, QRectF(0, 0, side, side), color);
    return QIcon(pixmap);
}

}  // namespace

ColumnCodeButtons::ColumnCodeButtons(ReaderColumn* column) : QObject(column), column_(column)
{
    connect(column, &ReaderColumn::columnStarted, this, &ColumnCodeButtons::place);
    connect(column, &ReaderColumn::placesChanged, this, [this] {
        place();
        // Until the column is whole, a block that cannot be found may simply not be placed yet,
        // and its feedback must stay.
        if (column_ && column_->isWhole())
            forgetGone();
    });
    connect(column->verticalScrollBar(), &QScrollBar::valueChanged, this, &ColumnCodeButtons::place);
    viewport_ = column->viewport();
    // A taller viewport can bring blocks into view without the scroll bar's value changing.
    viewport_->installEventFilter(this);
}

ColumnCodeButtons::~ColumnCodeButtons()
{
    // The buttons are the viewport's; it may have gone with them already.
    for (auto& [id, button] : shown_)
        delete button.data();
    for (QPointer<QToolButton>& button : spare_)
        delete button.data();
}

bool ColumnCodeButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == viewport_)
        place();
    // The resize is only watched; the event goes on to the viewport as usual.
    return QObject::eventFilter(watched, event);
}

QToolButton* ColumnCodeButtons::button(const ReadingPiece::ID& id) const
{
    const auto it = shown_.find(id);
    return it == shown_.end() ? nullptr : it->second.data();
}

CopyFeedback* ColumnCodeButtons::feedback(const ReadingPiece::ID& id)
{
    CopyFeedback*& feedback = feedback_[id];
    if (!feedback) {
        feedback = new CopyFeedback(CopyFeedback::defaultMilliseconds, this);
        // Holds the id and not a button, which may serve another block by then. With the block off
        // the screen nothing is updated here; place() asks the feedback when it returns.
        connect(feedback, &CopyFeedback::changed, this, [this, id] {
            if (QToolButton* shown = button(id))
                updateButton(shown, feedback_[id]->showsCopied());
        });
    }
    return feedback;
}

void ColumnCodeButtons::copy(const ReaderMark& mark)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(mark.plain);
    feedback(mark.id)->copied();
}

QToolButton* ColumnCodeButtons::makeButton()
{
    auto* button = new QToolButton(column_->viewport());
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::ArrowCursor);
    clickOnReturn(button);
    connect(button, &QToolButton::clicked, this, [this, button] {
        // The block the button stands over now: buttons pass from block to block.
        const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const auto& s) { return s.second == button; });
        if (it == shown_.end() || !column_)
            return;
        // Found anew by id at the click, since the marks may have changed since the button was
        // placed; if the block is gone, nothing is copied.
        if (const auto found = ColumnMarks::find(*column_, it->first, ReaderMark::Kind::code))
            copy(*found->mark);
    });
    return button;
}

void ColumnCodeButtons::updateButton(QToolButton* button, bool showsCopied) const
{
    const ReaderStyle& style = column_->readerStyle();
    const QFont font = ReaderComposer::font(style, FontRole::subheadline);
    const int side = QFontMetrics(font).ascent();
    const QString title = CopyFeedback::title(showsCopied);
    const QString name = CopyFeedback::accessibleName(showsCopied);
    const double scale = column_->devicePixelRatioF();
    // The buttons are placed again at every scroll: given the same look again, each would
    // draw itself and the text behind it anew.
    const QString look = QStringList{font.key(), title, name, CopyFeedback::symbol(showsCopied),
                                     style.colours.secondary.name(QColor::HexArgb), QString::number(side),
                                     QString::number(scale)}
                             .join(u'\n');
    // Kept on the button itself, so it goes along from block to block. A new button has none, and
    // its empty text never equals a look.
    static const char* const shownLook = "pennwickShownLook";
    if (button->property(shownLook).toString() == look)
        return;
    button->setProperty(shownLook, look);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, style.colours.secondary);
    button->setPalette(palette);
    button->setFont(font);
    button->setText(title);
    button->setIcon(symbolIcon(CopyFeedback::symbol(showsCopied), style.colours.secondary, side, scale));
    button->setIconSize(QSize(side, side));
    button->setAccessibleName(name);
    // Comes after text, icon and font, which decide the size; place() then centres the button by
    // its new height.
    button->adjustSize();
}

// Goes over the marks twice: the first round lets blocks still in view keep their buttons, and
// only then is it known which ones are free for the second.
void ColumnCodeButtons::place()
{
    if (!column_)
        return;
    const double down = column_->verticalScrollBar()->value();
    const std::vector<ColumnMarks::Found> marks = ColumnMarks::between(*column_, down, down + column_->viewport()->height());
    std::unordered_map<ReadingPiece::ID, QPointer<QToolButton>> shown;
    for (const ColumnMarks::Found& found : marks) {
        const ReaderMark& mark = *found.mark;
        if (mark.kind != ReaderMark::Kind::code)
            continue;
        QPointer<QToolButton> button;
        if (const auto it = shown_.find(mark.id); it != shown_.end() && it->second) {
            button = it->second;
            // Taken out, so that what remains in shown_ after the loop belongs to blocks out of
            // view.
            shown_.erase(it);
        }
        shown.emplace(mark.id, button);
    }
    // The buttons of the blocks that left the screen serve those that came on it.
    for (auto& [id, button] : shown_)
        if (button)
            spare_.push_back(button);
    shown_ = std::move(shown);
    for (const ColumnMarks::Found& found : marks) {
        const ReaderMark& mark = *found.mark;
        if (mark.kind != ReaderMark::Kind::code)
            continue;
        QPointer<QToolButton>& button = shown_[mark.id];
        // Spare buttons may have been destroyed in the meantime; those are dropped until a living
        // one turns up.
        while (!button && !spare_.empty()) {
            button = spare_.back();
            spare_.pop_back();
        }
        if (!button)
            button = makeButton();
        // Looked up without feedback(), which would make an object for every block that merely
        // scrolls by.
        const auto confirmed = feedback_.find(mark.id);
        updateButton(button, confirmed != feedback_.end() && confirmed->second->showsCopied());
        const QRectF header = column_->partMarks(found.part).blockRect(mark.firstBlock);
        const QPointF at = column_->toViewport(QPointF(margin + mark.indent + boxPadding, header.top()));
        // Centred in the header: 40 high with a button of 24 puts it 8 down.
        button->move(at.toPoint() + QPoint(0, int((header.height() - button->height()) / 2)));
        button->show();
    }
    // Spares left over are hidden and kept for a later scroll.
    for (QPointer<QToolButton>& button : spare_)
        if (button)
            button->hide();
}

// Keeps feedback only while it shows a confirmation for a block that still exists. Needs column_
// to be there, which the caller checks.
void ColumnCodeButtons::forgetGone()
{
    for (auto it = feedback_.begin(); it != feedback_.end();) {
        if (it->second->showsCopied() && ColumnMarks::find(*column_, it->first, ReaderMark::Kind::code)) {
            ++it;
        } else {
            // The map holds plain pointers, so erasing the entry alone would leave the object
            // alive under its parent.
            delete it->second;
            it = feedback_.erase(it);
        }
    }
}

}  // namespace pennwick

#include "moc_ColumnCodeButtons.cpp"
