#include "app/views/note-reader/ReaderView.h"

#include "app/views/note-reader/LayoutInSlices.h"
#include "app/views/note-reader/ReadingDisposal.h"

#include "app/views/note-view/ScrollBarRoom.h"
#include "kit/ui/symbols/Symbols.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace pennwick {

using namespace ReaderMetrics;

namespace {

// How far below the visible part marks still count as on screen, so that pictures start
// decoding a little before they scroll in.
constexpr double lookAhead = 400;

// What one step of laying the column out again takes of the GUI thread at most, after the
// width changed or a new reading came.
constexpr double layoutSliceMilliseconds = 12;

QIcon symbolIcon(const QString& name, const QColor& color, int side, double scale)
{
    QPixmap pixmap(QSize(side, side) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintSymbol(p, name, QRectF(0, 0, side, side), color);
    return QIcon(pixmap);
}

}  // namespace

ReaderView::ReaderView(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(tr("Note Text"));
    // The pane's tint shows through, as it does behind the editor.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Text wraps to the column; only a table's rows, which never break, can be wider, and
    // then the reading scrolls sideways rather than cutting them off.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    setMouseTracking(true);
    layoutSlices_ = new LayoutInSlices(layoutSliceMilliseconds, this);
    connect(this, &QTextBrowser::anchorClicked, this, &ReaderView::linkClicked);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeControls(); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { pendingScroll_ = -1; });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (pendingScroll_ < 0)
            return;
        verticalScrollBar()->setValue(std::min(pendingScroll_, maximum));
        if (maximum >= pendingScroll_)
            pendingScroll_ = -1;
    });
}

ReaderView::~ReaderView()
{
    // Going away changes nothing anyone should hear of: the reader that listens may be
    // half gone itself, and the controls need no placing. The swap below scrolls back to
    // the start, sideways too, and placing the copy buttons then would make new ones.
    blockSignals(true);
    verticalScrollBar()->disconnect(this);
    horizontalScrollBar()->blockSignals(true);
    layoutSlices_->watch(nullptr);
    // The document goes with the reading; the browser must not keep pointing at it.
    setDocument(new QTextDocument(this));
    letGo(std::move(reading_));
}

void ReaderView::letGo(ComposedReading reading)
{
    if (reading.document) {
        QAbstractTextDocumentLayout* layout = reading.document->documentLayout();
        layout->disconnect(this);
        layout->disconnect(viewport());
        layout->removeEventFilter(layoutSlices_);
    }
    ReadingDisposal::dispose(std::move(reading));
}

QVariant ReaderView::loadResource(int, const QUrl&)
{
    return {};
}

void ReaderView::showReading(ComposedReading reading, const ReaderStyle& style)
{
    const int scrolled = std::max(verticalScrollBar()->value(), pendingScroll_);
    ComposedReading old = std::move(reading_);
    reading_ = std::move(reading);
    style_ = style;
    looks_.clear();
    if (reading_.document) {
        reading_.document->setParent(nullptr);
        setDocument(reading_.document.get());
        layoutSlices_->watch(reading_.document.get());
        connect(reading_.document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { placeControls(); });
        // The marks are drawn around the blocks that changed, a box's padding above them at
        // most; a change wholly below the screen, as the rest of a long note arriving, needs
        // no painting.
        connect(reading_.document->documentLayout(), &QAbstractTextDocumentLayout::update, viewport(),
                [this](const QRectF& changed) {
                    const QRectF shown(offset(), QSizeF(viewport()->size()));
                    if (changed.intersects(shown.adjusted(0, 0, 0, boxPadding)))
                        viewport()->update();
                });
    }
    letGo(std::move(old));
    // Copy confirmations belong to code blocks that keep their place in the note.
    for (auto it = feedback_.begin(); it != feedback_.end();) {
        const bool kept = std::any_of(reading_.marks.begin(), reading_.marks.end(), [&](const ReaderMark& m) {
            return m.kind == ReaderMark::Kind::code && m.id == it->first;
        });
        if (kept) {
            ++it;
        } else {
            delete it->second;
            if (auto b = buttons_.find(it->first); b != buttons_.end()) {
                delete b->second;
                buttons_.erase(b);
            }
            it = feedback_.erase(it);
        }
    }
    verticalScrollBar()->setValue(scrolled);
    pendingScroll_ = reading_.firstScreens && verticalScrollBar()->value() < scrolled ? scrolled : -1;
    placeControls();
    viewport()->update();
}

void ReaderView::keepPieces(std::size_t count, std::int64_t tasks, std::optional<qsizetype> reach)
{
    for (std::size_t i = count; i < reading_.marks.size(); ++i)
        looks_.erase(reading_.marks[i].id);
    ReaderComposer::keep(reading_, count);
    // The boxes counted from here on are those of what is added.
    reading_.tasks = tasks;
    reading_.reach = reach;
}

void ReaderView::extendReading(const Reading& rest, std::size_t to, bool whole)
{
    ReaderComposer::append(reading_, rest, to, style_);
    if (whole && reading_.marks.size() >= rest.pieces.size()) {
        reading_.firstScreens = false;
        pendingScroll_ = -1;
    }
}

void ReaderView::setTasksEnabled(bool enabled)
{
    if (tasksEnabled_ == enabled)
        return;
    tasksEnabled_ = enabled;
    viewport()->update();
}

double ReaderView::columnWidth() const
{
    return std::max(0.0, double(viewport()->width()) - 2 * margin);
}

double ReaderView::pictureWidth() const
{
    return std::max(0.0, double(narrowestViewportWidth(*this)) - 2 * margin);
}

QPointF ReaderView::offset() const
{
    return {double(horizontalScrollBar()->value()), double(verticalScrollBar()->value())};
}

ReaderMarks ReaderView::markLayout() const
{
    return ReaderMarks(*document(), 0, *this,
                       {style_, columnWidth(), tasksEnabled_, [this](const ReadingPiece::ID& id) { return pictureLook(id); }});
}

QRectF ReaderView::markRect(const ReaderMark& mark) const
{
    return markLayout().markRect(mark);
}

QRectF ReaderView::markerRect(const ReaderMark& mark) const
{
    return markLayout().markerRect(mark);
}

QRectF ReaderView::taskBoxRect(const ReaderMark& mark) const
{
    return markLayout().taskBoxRect(mark);
}

std::vector<const ReaderMark*> ReaderView::visibleMarks() const
{
    std::vector<const ReaderMark*> out;
    const auto& marks = reading_.marks;
    if (marks.empty() || !document())
        return out;
    const ReaderMarks placing = markLayout();
    const double top = offset().y();
    const double bottom = top + viewport()->height() + lookAhead;
    // Marks run down the column in order, and the layout has placed those of a first part
    // of it: the first mark on screen is searched for by place among those. Asking for the
    // place of a mark further down would lay the column out down to it at once, and the
    // layout's own hit test walks the column from its start.
    const auto placed = std::partition_point(marks.begin(), marks.end(), [&](const ReaderMark& m) {
        const QTextBlock block = document()->findBlockByNumber(m.lastBlock);
        return block.isValid() && block.layout() && block.layout()->lineCount() > 0;
    });
    auto first = std::partition_point(marks.begin(), placed, [&](const ReaderMark& m) {
        return placing.markRect(m).bottom() + boxPadding < top;
    });
    if (first == placed && placed != marks.end()) {
        // Scrolled below what is placed: the layout finds the block at the top, laying the
        // column out only down to it, and the marks are found by their blocks.
        const int at = document()->documentLayout()->hitTest(QPointF(margin, top), Qt::FuzzyHit);
        const int topBlock = at < 0 ? 0 : document()->findBlock(at).blockNumber();
        first = std::partition_point(marks.begin(), marks.end(),
                                     [&](const ReaderMark& m) { return m.lastBlock < topBlock; });
        while (first != marks.begin() && placing.markRect(*std::prev(first)).bottom() + boxPadding >= top)
            --first;
    }
    for (auto it = first; it != marks.end(); ++it) {
        const QRectF rect = placing.markRect(*it);
        if (rect.top() - boxPadding > bottom)
            break;
        out.push_back(&*it);
    }
    return out;
}

void ReaderView::setPictureLook(const ReadingPiece::ID& id, PictureBlock::Look look)
{
    looks_[id] = look;
    viewport()->update();
}

PictureBlock::Look ReaderView::pictureLook(const ReadingPiece::ID& id) const
{
    const auto it = looks_.find(id);
    return it == looks_.end() ? PictureBlock::Look::pending : it->second;
}

CopyFeedback* ReaderView::copyFeedback(const ReadingPiece::ID& id)
{
    auto& feedback = feedback_[id];
    if (!feedback) {
        feedback = new CopyFeedback(CopyFeedback::defaultMilliseconds, this);
        connect(feedback, &CopyFeedback::changed, this, [this, id] {
            if (auto b = buttons_.find(id); b != buttons_.end())
                updateButton(b->second, feedback_[id]->showsCopied());
        });
    }
    return feedback;
}

QToolButton* ReaderView::copyButton(const ReadingPiece::ID& id) const
{
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void ReaderView::copyCode(const ReaderMark& mark)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(mark.plain);
    copyFeedback(mark.id)->copied();
}

void ReaderView::updateButton(QToolButton* button, bool showsCopied) const
{
    const QFont font = ReaderComposer::font(style_, FontRole::subheadline);
    const int side = QFontMetrics(font).ascent();
    const QString title = CopyFeedback::title(showsCopied);
    const QString name = CopyFeedback::accessibleName(showsCopied);
    // The buttons are placed again at every step of a long note's layout: given the same
    // look again, each would draw itself and the text behind it anew.
    const QString look = QStringList{font.key(), title, name, CopyFeedback::symbol(showsCopied),
                                     style_.colours.secondary.name(QColor::HexArgb), QString::number(side),
                                     QString::number(devicePixelRatioF())}
                             .join(u'\n');
    static const char* const shownLook = "pennwickShownLook";
    if (button->property(shownLook).toString() == look)
        return;
    button->setProperty(shownLook, look);
    button->setFont(font);
    button->setText(title);
    button->setIcon(symbolIcon(CopyFeedback::symbol(showsCopied), style_.colours.secondary, side, devicePixelRatioF()));
    button->setIconSize(QSize(side, side));
    button->setAccessibleName(name);
    button->adjustSize();
}

void ReaderView::placeControls()
{
    std::unordered_map<ReadingPiece::ID, bool> shown;
    for (const ReaderMark* mark : visibleMarks()) {
        if (mark->kind != ReaderMark::Kind::code)
            continue;
        QToolButton*& button = buttons_[mark->id];
        if (!button) {
            button = new QToolButton(viewport());
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setCursor(Qt::ArrowCursor);
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, style_.colours.secondary);
            button->setPalette(palette);
            const ReadingPiece::ID id = mark->id;
            connect(button, &QToolButton::clicked, this, [this, id] {
                for (const ReaderMark& m : reading_.marks)
                    if (m.kind == ReaderMark::Kind::code && m.id == id)
                        copyCode(m);
            });
        }
        updateButton(button, copyFeedback(mark->id)->showsCopied());
        const QRectF header = markLayout().blockRect(mark->firstBlock);
        const QPointF at = QPointF(margin + mark->indent + boxPadding, header.top()) - offset();
        button->move(at.toPoint() + QPoint(0, int((header.height() - button->height()) / 2)));
        button->show();
        shown[mark->id] = true;
    }
    for (auto& [id, button] : buttons_)
        if (!shown.count(id))
            button->hide();
    emit viewChanged();
}

void ReaderView::paintEvent(QPaintEvent* event)
{
    const std::vector<const ReaderMark*> marks = visibleMarks();
    const ReaderMarks drawing = markLayout();
    {
        QPainter p(viewport());
        p.translate(-offset());
        drawing.paintBehind(p, marks);
    }
    QTextBrowser::paintEvent(event);
    QPainter p(viewport());
    p.translate(-offset());
    drawing.paintInFront(p, marks);
}

const ReaderMark* ReaderView::taskAt(QPointF point) const
{
    for (const ReaderMark* mark : visibleMarks())
        if (mark->list && mark->list->task && taskBoxRect(*mark).adjusted(-2, -2, 2, 2).contains(point))
            return mark;
    return nullptr;
}

void ReaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const ReaderMark* mark = taskAt(event->position() + offset())) {
            if (tasksEnabled_)
                emit taskClicked(mark->list->task->number);
            event->accept();
            return;
        }
    }
    QTextBrowser::mousePressEvent(event);
}

void ReaderView::mouseMoveEvent(QMouseEvent* event)
{
    QTextBrowser::mouseMoveEvent(event);
    if (taskAt(event->position() + offset()) && tasksEnabled_)
        viewport()->setCursor(Qt::PointingHandCursor);
}

void ReaderView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    placeControls();
}

void ReaderView::scrollContentsBy(int dx, int dy)
{
    QTextBrowser::scrollContentsBy(dx, dy);
    placeControls();
}

}  // namespace pennwick

#include "moc_ReaderView.cpp"
