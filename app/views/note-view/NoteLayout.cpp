#include "app/views/note-view/NoteLayout.h"

#include "app/models/note-document/TextRelease.h"
#include "app/views/note-view/EditorGeometry.h"
#include "app/views/note-view/MarkdownStyler.h"
#include "app/views/note-view/PictureSource.h"
#include "core/note-session/NoteMeasures.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pennwick {

namespace {

const LineLook& plain()
{
    static const LineLook look;
    return look;
}

void drawPlainBox(QPainter* p, const QRectF& characters, bool isDone, bool isEnabled)
{
    const double side = std::min(characters.height() * 0.8, 16.0);
    const QRectF frame = EditorGeometry::boxFrame(characters, {side, side});
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QColor ink = p->pen().color();
    if (!isEnabled)
        ink.setAlphaF(0.4f);
    p->setPen(QPen(ink, 1.2));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (isDone) {
        QPainterPath tick;
        tick.moveTo(frame.left() + side * 0.22, frame.top() + side * 0.52);
        tick.lineTo(frame.left() + side * 0.42, frame.top() + side * 0.72);
        tick.lineTo(frame.left() + side * 0.78, frame.top() + side * 0.28);
        p->setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawPath(tick);
    }
    p->restore();
}

// The line that a picture hangs under and a block ends with: the last one with text.
QTextLine anchorLine(const QTextLayout* layout)
{
    for (int i = layout->lineCount() - 1; i >= 0; --i) {
        QTextLine line = layout->lineAt(i);
        if (line.textLength() > 0)
            return line;
    }
    return layout->lineCount() > 0 ? layout->lineAt(0) : QTextLine();
}

}  // namespace

NoteLayout::NoteLayout(QTextDocument* document, MarkdownStyler* styler)
    : QAbstractTextDocumentLayout(document), styler_(styler), boxPainter_(drawPlainBox)
{
    idle_.setSingleShot(true);
    idle_.setInterval(0);
    QObject::connect(&idle_, &QTimer::timeout, this, [this] { layoutChunk(); });
    resetAll();
}

NoteLayout::~NoteLayout() = default;

void NoteLayout::retire()
{
    retired_ = true;
    idle_.stop();
    styler_ = nullptr;
    pictures_ = nullptr;
    narrowestPage_ = nullptr;
    noteText_ = nullptr;
    TextRelease::markQuiet(this);
}

void NoteLayout::setStyler(MarkdownStyler* styler)
{
    styler_ = styler;
    // Every paragraph is laid out again with its look, each keeping its estimate until
    // then: the estimates come from the text, which a styler does not change, and a long
    // note is not measured twice as it opens.
    widthChanged();
}

void NoteLayout::setEditable(bool editable)
{
    if (editable_ == editable)
        return;
    editable_ = editable;
    emit update();
}

void NoteLayout::setInset(double inset)
{
    inset_ = inset;
    resetAll();
}

double NoteLayout::containerWidth() const
{
    double page = document()->pageSize().width();
    if (page <= 0)
        page = document()->textWidth();
    if (page <= 0)
        page = 600;  // no view yet: a reasonable width until one gives its own
    return std::max(1.0, page - 2 * inset_);
}

void NoteLayout::setNarrowestPage(std::function<double()> narrowest)
{
    narrowestPage_ = std::move(narrowest);
    resetAll();
}

void NoteLayout::measureFont()
{
    measuredFont_ = document()->defaultFont();
    const QFontMetricsF metrics(measuredFont_);
    lineSpacing_ = metrics.lineSpacing();
    charsPerLine_ = std::max(1.0, std::floor(width_ / std::max(1.0, metrics.averageCharWidth())));
}

namespace {

double estimated(qsizetype characters, double charsPerLine, double lineSpacing)
{
    return std::max(1.0, std::ceil(double(characters) / charsPerLine)) * lineSpacing;
}

}  // namespace

double NoteLayout::estimate(const QTextBlock& block) const { return estimate(block.length() - 1); }

double NoteLayout::estimate(qsizetype characters) const { return estimated(characters, charsPerLine_, lineSpacing_); }

void NoteLayout::estimateHeights()
{
    const int count = document()->blockCount();
    const QStringView text = noteText_ ? noteText_() : styler_ ? styler_->text() : QStringView();
    if (text.size() != document()->characterCount() - 1) {
        heights_.reset(estimates());
        return;
    }
    // One pass over the note's text that stores a total a run rather than a height a
    // block: a long note opens without writing, and the window waiting for, megabytes of
    // heights it mostly never looks at.
    const qsizetype length = BlockHeights::runLength / 2;
    std::vector<double> totals;
    totals.reserve(std::size_t(count / length + 1));
    double total = 0;
    qsizetype blocks = 0;
    for (qsizetype at = 0;;) {
        qsizetype end = text.indexOf(QChar::ParagraphSeparator, at);
        if (end < 0)
            end = text.size();
        total += estimate(end - at);
        if (++blocks % length == 0) {
            totals.push_back(total);
            total = 0;
        }
        if (end == text.size())
            break;
        at = end + 1;
    }
    if (blocks % length != 0)
        totals.push_back(total);
    if (blocks != count) {
        heights_.reset(estimates());
        return;
    }
    // A run's heights are asked for later, from its blocks, estimated as they were here
    // whatever the font or width is by then.
    auto fill = [this, perLine = charsPerLine_, spacing = lineSpacing_](qsizetype first, qsizetype n, double* out) {
        QTextBlock b;
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype index = first + i;
            const qsizetype number = index >= shiftFrom_ ? index + shiftBy_ : index;
            if (!b.isValid() || b.blockNumber() != number)
                b = document()->findBlockByNumber(int(number));
            out[i] = estimated(b.isValid() ? b.length() - 1 : 0, perLine, spacing);
            b = b.isValid() ? b.next() : b;
        }
    };
    heights_.reset(count, std::move(totals), std::move(fill));
}

std::vector<double> NoteLayout::estimates() const
{
    const int count = document()->blockCount();
    std::vector<double> heights;
    heights.reserve(std::size_t(count));
    // The note's own text, its breaks where the document's blocks break, is read far faster
    // than the blocks are walked: a long note opens without a pass over its blocks. While an
    // edit has not reached the note yet, the blocks tell.
    const QStringView text = noteText_ ? noteText_() : styler_ ? styler_->text() : QStringView();
    if (text.size() == document()->characterCount() - 1) {
        for (qsizetype at = 0;;) {
            qsizetype end = text.indexOf(QChar::ParagraphSeparator, at);
            if (end < 0)
                end = text.size();
            heights.push_back(estimate(end - at));
            if (end == text.size())
                break;
            at = end + 1;
        }
        if (heights.size() == std::size_t(count))
            return heights;
        heights.clear();
    }
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        heights.push_back(estimate(b));
    return heights;
}

// Everything is measured again on the next question, so that the several full changes
// of opening a note cost one pass over its blocks.
void NoteLayout::resetAll()
{
    keepHeights_ = false;
    startReset();
}

// A new width lays every block out again, each keeping its old height until then: an
// estimate knows nothing of pictures, and a tall picture that vanished until laid out again
// would take its scroll bar along, which widens the page, which lays it out again.
void NoteLayout::widthChanged()
{
    if (!resetPending_)
        keepHeights_ = true;
    startReset();
}

void NoteLayout::startReset()
{
    if (!resetPending_) {
        resetPending_ = true;
        idle_.start();
        emit update();
    }
}

void NoteLayout::ensureReset() const
{
    if (!resetPending_)
        return;
    auto* self = const_cast<NoteLayout*>(this);
    self->resetPending_ = false;
    self->width_ = containerWidth();
    const double narrowest = narrowestPage_ ? narrowestPage_() - 2 * inset_ : 0;
    self->pictureWidth_ = narrowest > 0 ? std::min(narrowest, width_) : width_;
    self->measureFont();
    const int count = document()->blockCount();
    if (!keepHeights_ || heights_.size() != count)
        self->estimateHeights();
    self->keepHeights_ = false;
    // Room to grow, like the heights': see BlockHeights.
    if (self->laid_.capacity() < std::size_t(count) + std::size_t(count) / 2)
        self->laid_.reserve(std::size_t(count) + std::size_t(count) / 2 + 256);
    self->laid_.assign(std::size_t(count), 0);
    self->unlaid_ = count;
    if (styler_)
        styler_->setContainerWidth(pictureWidth_);
    // Asked from a getter, perhaps by the view's own handler of the size: tell it later.
    self->sizeLater();
}

void NoteLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (retired_)
        return;
    Q_UNUSED(charsRemoved);
    if (styling_ || resetPending_)
        return;
    QTextDocument* doc = document();
    const int count = doc->blockCount();
    if (heights_.size() == 0 || doc->defaultFont() != measuredFont_) {
        resetAll();
        return;
    }
    if (containerWidth() != width_) {
        widthChanged();
        return;
    }
    const int last = std::max(0, doc->characterCount() - 1);
    const QTextBlock first = doc->findBlock(std::clamp(from, 0, last));
    const QTextBlock end = doc->findBlock(std::clamp(from + charsAdded, 0, last));
    if (!first.isValid() || !end.isValid()) {
        resetAll();
        return;
    }
    const qsizetype firstNumber = first.blockNumber();
    const qsizetype newSpan = end.blockNumber() - firstNumber + 1;
    const qsizetype oldSpan = newSpan - (count - heights_.size());
    if (oldSpan < 1 || firstNumber + oldSpan > heights_.size()) {
        resetAll();
        return;
    }
    for (qsizetype i = firstNumber; i < firstNumber + oldSpan; ++i)
        unlaid_ -= laid_[std::size_t(i)] ? 0 : 1;
    if (newSpan != oldSpan) {
        std::vector<double> estimates;
        for (QTextBlock b = first; estimates.size() < std::size_t(newSpan); b = b.next())
            estimates.push_back(estimate(b));
        // The heights still count the blocks as they were: those after the change are
        // found further on in the document, should their run be asked for now.
        shiftFrom_ = firstNumber + oldSpan;
        shiftBy_ = newSpan - oldSpan;
        heights_.replace(firstNumber, oldSpan, estimates);
        shiftFrom_ = 0;
        shiftBy_ = 0;
        laid_.erase(laid_.begin() + firstNumber, laid_.begin() + firstNumber + oldSpan);
        laid_.insert(laid_.begin() + firstNumber, std::size_t(newSpan), 0);
    } else {
        // The old heights stand until the blocks are laid out again, so that nothing
        // below moves when a line keeps its height.
        std::fill(laid_.begin() + firstNumber, laid_.begin() + firstNumber + newSpan, 0);
    }
    unlaid_ += newSpan;
    const double top = top_ + heights_.top(firstNumber);
    const double bottom = newSpan == oldSpan ? top_ + heights_.top(firstNumber + newSpan) : 1e12;
    emit update(QRectF(0, top, width_ + 2 * inset_, bottom - top));
    if (newSpan != oldSpan)
        sizeMayHaveChanged();
    idle_.start();
}

const LineLook& NoteLayout::lookOf(const QTextBlock& block)
{
    if (!styler_)
        return plain();
    if (styler_->isCurrent(block))
        return styler_->look(block);
    // Styling marks the block changed; it is being laid out anyway.
    styling_ = true;
    const LineLook& look = styler_->look(block);
    styling_ = false;
    return look;
}

double NoteLayout::layoutBlock(const QTextBlock& block, const LineLook& look)
{
    const LineShape& shape = look.shape;
    QTextLayout* layout = block.layout();
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(EditorGeometry::tabInterval);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);

    const double left = inset_ + shape.indent;
    const double right = inset_ + width_ - (shape.codeEdge == LineShape::CodeEdge::none ? 0 : EditorGeometry::codeTail);
    double y = shape.spaceBefore;
    layout->beginLayout();
    QTextLine line = layout->createLine();
    double head = left;
    if (line.isValid()) {
        line.setLineWidth(std::max(1.0, right - left));
        line.setPosition(QPointF(left, y));
        y += line.height();
        // Wrapped lines stand under the text after the quote or list marker.
        if (shape.prefixLength > 0 && shape.prefixLength <= line.textLength())
            head = std::clamp(line.cursorToX(int(shape.prefixLength)), left, std::max(left, right - 40));
        while ((line = layout->createLine()).isValid()) {
            line.setLineWidth(std::max(1.0, right - head));
            line.setPosition(QPointF(head, y));
            y += line.height();
        }
    }
    layout->endLayout();
    double height = y + shape.spaceAfter;
    if (look.picture && look.picture->shown)
        height += NoteMeasures::pictureRoom(look.picture->shown->height);
    return height;
}

void NoteLayout::ensureLaidOut(const QTextBlock& block)
{
    const qsizetype n = block.blockNumber();
    if (n < 0 || n >= heights_.size() || laid_[std::size_t(n)])
        return;
    const LineLook& look = lookOf(block);
    const double height = layoutBlock(block, look);
    laid_[std::size_t(n)] = 1;
    --unlaid_;
    const double old = heights_.height(n);
    if (old != height) {
        heights_.set(n, height);
        const double top = top_ + heights_.top(n);
        emit update(QRectF(0, top, width_ + 2 * inset_, 1e12));
        sizeMayHaveChanged();
    }
}

void NoteLayout::sizeMayHaveChanged()
{
    if (retired_)
        return;
    const double height = heights_.total() + top_ + inset_;
    if (height == reportedHeight_)
        return;
    // Never resize the view from inside its own paint, nor from inside its answer to the
    // last size: it asks the layout again, which may lay out and change the size again.
    if (drawing_ || telling_) {
        sizeLater();
        return;
    }
    reportedHeight_ = height;
    telling_ = true;
    emit documentSizeChanged(documentSize());
    telling_ = false;
}

void NoteLayout::sizeLater() const
{
    if (sizeLater_)
        return;
    auto* self = const_cast<NoteLayout*>(this);
    self->sizeLater_ = true;
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->sizeLater_ = false;
            self->sizeMayHaveChanged();
        },
        Qt::QueuedConnection);
}

std::pair<qsizetype, qsizetype> NoteLayout::nearBlocks() const
{
    // What is on screen and a few screens around it, so that scrolling on a little finds
    // it ready; the rest of a long note keeps its estimates until it comes near.
    const double screen = viewport_.height() > 0 ? viewport_.height() : 1000;
    const double top = std::max(0.0, viewport_.top() - top_ - 2 * screen);
    const double bottom = viewport_.top() - top_ + 4 * screen;
    return {heights_.indexAt(top), heights_.indexAt(bottom)};
}

void NoteLayout::layoutChunk()
{
    if (retired_)
        return;
    // Nothing is laid out ahead of the first screen: the first paint starts the slices.
    if (!drawn_)
        return;
    ensureReset();
    if (heights_.size() == 0)
        return;
    QElapsedTimer timer;
    timer.start();
    // Laying a block out moves the ones below it, so the near part is found again after
    // each slice.
    const auto [first, last] = nearBlocks();
    for (QTextBlock b = document()->findBlockByNumber(int(first)); unlaid_ > 0 && b.isValid(); b = b.next()) {
        const qsizetype n = b.blockNumber();
        if (n > last)
            break;
        if (laid_[std::size_t(n)])
            continue;
        ensureLaidOut(b);
        if (timer.nsecsElapsed() > 3'000'000) {
            idle_.start();
            return;
        }
    }
    forgetFar();
}

void NoteLayout::forgetFar()
{
    const qsizetype count = heights_.size();
    if (count == 0 || viewport_.height() <= 0)
        return;
    // The neighbourhood kept: a few screens more than the slices lay out around the screen,
    // so that scrolling back and forth over it never lays it out again.
    const double screen = viewport_.height();
    const qsizetype keepFirst = heights_.indexAt(std::max(0.0, viewport_.top() - top_ - 8 * screen));
    const qsizetype keepLast = heights_.indexAt(viewport_.top() - top_ + 10 * screen);
    const qsizetype laid = count - unlaid_;
    if (laid - (keepLast - keepFirst + 1) <= farLaidKept)
        return;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype i = 0; i < count; ++i) {
        if (i == keepFirst)
            i = keepLast + 1;
        if (i >= count || !laid_[std::size_t(i)])
            continue;
        forget(document()->findBlockByNumber(int(i)));
        // A slice at a time, as laying out goes, the rest in the next.
        if (timer.nsecsElapsed() > 3'000'000) {
            idle_.start();
            return;
        }
    }
}

void NoteLayout::forget(const QTextBlock& block)
{
    const qsizetype n = block.blockNumber();
    if (n < 0 || n >= heights_.size() || !laid_[std::size_t(n)])
        return;
    styling_ = true;
    if (styler_)
        styler_->forget(block);
    styling_ = false;
    QTextLayout* layout = block.layout();
    // A layout without its glyph cache lets go of its shapes when a layout ends; its lines
    // go after them.
    layout->setCacheEnabled(false);
    layout->beginLayout();
    layout->endLayout();
    layout->clearLayout();
    laid_[std::size_t(n)] = 0;
    ++unlaid_;
}

void NoteLayout::finishLayout()
{
    ensureReset();
    for (QTextBlock b = document()->begin(); b.isValid() && unlaid_ > 0; b = b.next())
        ensureLaidOut(b);
}

NoteLayout::Placed NoteLayout::place(const QTextBlock& block) const
{
    auto* self = const_cast<NoteLayout*>(this);
    ensureReset();
    // Asked in the middle of an edit, before the change reached us: measure afresh.
    if (heights_.size() != document()->blockCount()) {
        self->resetAll();
        ensureReset();
    } else if (self->containerWidth() != width_) {
        self->widthChanged();
        ensureReset();
    }
    self->ensureLaidOut(block);
    Placed p;
    p.block = block;
    p.top = top_ + heights_.top(block.blockNumber());
    p.look = &self->lookOf(block);
    return p;
}

NoteLayout::Placed NoteLayout::placeAt(double y) const
{
    ensureReset();
    qsizetype n = heights_.indexAt(y - top_);
    QTextBlock block = document()->findBlockByNumber(int(std::max<qsizetype>(n, 0)));
    Placed p = place(block);
    // Laying a block out can change its height; step to the neighbour that now holds y.
    while (y >= p.top + heights_.height(p.block.blockNumber()) && p.block.next().isValid())
        p = place(p.block.next());
    while (y < p.top && p.block.previous().isValid())
        p = place(p.block.previous());
    return p;
}

QRectF NoteLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (retired_)
        return {};
    if (!block.isValid() || block.document() != document())
        return {};
    const Placed p = place(block);
    return {0, p.top, width_ + 2 * inset_, heights_.height(block.blockNumber())};
}

QSizeF NoteLayout::documentSize() const
{
    if (retired_)
        return {};
    ensureReset();
    return {width_ + 2 * inset_, heights_.total() + top_ + inset_};
}

QRectF NoteLayout::frameBoundingRect(QTextFrame*) const { return {QPointF(0, 0), documentSize()}; }

int NoteLayout::pageCount() const { return 1; }

int NoteLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    if (retired_)
        return -1;
    ensureReset();
    if (heights_.size() == 0)
        return -1;
    const Placed p = placeAt(point.y());
    const QTextLayout* layout = p.block.layout();
    const QPointF at = point - QPointF(0, p.top);
    if (layout->lineCount() == 0)
        return p.block.position();
    QTextLine line = layout->lineAt(layout->lineCount() - 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine l = layout->lineAt(i);
        if (at.y() < l.y() + l.height()) {
            line = l;
            break;
        }
    }
    if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(at))
        return -1;
    return p.block.position() + line.xToCursor(at.x());
}

double NoteLayout::lastLineBottom(const QTextBlock& block) const
{
    const QTextLine line = anchorLine(block.layout());
    return line.isValid() ? line.y() + line.height() : 0;
}

std::vector<NoteLayout::Box> NoteLayout::boxes(const QTextBlock& block) const
{
    std::vector<Box> out;
    const Placed p = place(block);
    const QTextLayout* layout = block.layout();
    for (const TaskBoxShown& box : p.look->boxes) {
        const QTextLine line = layout->lineForTextPosition(int(box.range.lower));
        if (!line.isValid())
            continue;
        const double x1 = line.cursorToX(int(box.range.lower));
        const double x2 = line.cursorToX(int(box.range.upper));
        out.push_back({block.position() + box.range.lower, box.isDone,
                       QRectF(x1, p.top + line.y(), x2 - x1, line.height())});
    }
    return out;
}

std::optional<QRectF> NoteLayout::codeRect(const QTextBlock& block) const
{
    const Placed p = place(block);
    if (p.look->shape.codeEdge == LineShape::CodeEdge::none)
        return std::nullopt;
    return QRectF(inset_, p.top, width_, heights_.height(block.blockNumber()));
}

std::vector<QRectF> NoteLayout::quoteBars(const QTextBlock& block) const
{
    const Placed p = place(block);
    return EditorGeometry::quoteBars(p.look->shape.quoteLevel, inset_, p.top, lastLineBottom(block));
}

std::optional<QRectF> NoteLayout::pictureRect(const QTextBlock& block) const
{
    const Placed p = place(block);
    if (!p.look->picture || !p.look->picture->shown)
        return std::nullopt;
    const PictureShown& shown = *p.look->picture->shown;
    return EditorGeometry::pictureFrame(inset_, p.top + lastLineBottom(block), shown.width, shown.height);
}

std::optional<NoteLayout::Box> NoteLayout::boxAt(const QPointF& point) const
{
    ensureReset();
    if (heights_.size() == 0)
        return std::nullopt;
    const Placed p = placeAt(point.y());
    for (const Box& box : boxes(p.block))
        if (box.characters.contains(point))
            return box;
    return std::nullopt;
}

std::optional<qsizetype> NoteLayout::pictureLineEndAt(const QPointF& point) const
{
    ensureReset();
    if (heights_.size() == 0)
        return std::nullopt;
    const Placed p = placeAt(point.y());
    if (!p.look->picture || !p.look->picture->shown || p.block.layout()->lineCount() == 0)
        return std::nullopt;
    const QTextLine first = p.block.layout()->lineAt(0);
    const double below = point.y() - p.top - (first.y() + first.height());
    if (below <= 0 || below > NoteMeasures::pictureRoom(p.look->picture->shown->height))
        return std::nullopt;
    return p.block.position() + p.block.length() - 1;
}

void NoteLayout::setViewport(const QRectF& rect)
{
    if (retired_)
        return;
    viewport_ = rect;
    ensureReset();
    // The slices lay out what came near and let go of what is now far.
    idle_.start();
    if (!pictures_ || heights_.size() == 0)
        return;
    std::vector<std::pair<ImageFile, int>> shown;
    Placed p = placeAt(rect.top());
    for (;;) {
        if (p.look->picture && p.look->picture->shown)
            shown.emplace_back(p.look->picture->file, p.look->picture->shown->pixels);
        if (!p.block.next().isValid() || p.top + heights_.height(p.block.blockNumber()) >= rect.bottom())
            break;
        p = place(p.block.next());
    }
    pictures_->holdShown(shown);
}

void NoteLayout::draw(QPainter* painter, const PaintContext& context)
{
    if (retired_)
        return;
    drawing_ = true;
    ensureReset();
    if (heights_.size() == 0) {
        drawing_ = false;
        return;
    }
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, documentSize().width(), documentSize().height());
    Placed p = placeAt(clip.top());
    for (;;) {
        drawBlock(painter, context, p);
        const double bottom = p.top + heights_.height(p.block.blockNumber());
        if (bottom >= clip.bottom() || !p.block.next().isValid())
            break;
        p = place(p.block.next());
    }
    drawing_ = false;
    if (!std::exchange(drawn_, true) && unlaid_ > 0)
        idle_.start();
}

void NoteLayout::drawBlock(QPainter* painter, const PaintContext& context, const Placed& placed)
{
    const QTextBlock& block = placed.block;
    const LineLook& look = *placed.look;
    QTextLayout* layout = block.layout();
    const QPointF offset(0, placed.top);
    const double height = heights_.height(block.blockNumber());
    const EditorColours& colours = styler_ ? styler_->colours() : EditorColours::from(context.palette);

    if (look.shape.codeEdge != LineShape::CodeEdge::none) {
        const QRectF rect(inset_, placed.top, width_, height);
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colours.codeFill);
        painter->drawRoundedRect(EditorGeometry::codeBackground(rect, look.shape.codeEdge), EditorGeometry::cornerRadius,
                                 EditorGeometry::cornerRadius);
        painter->restore();
    }
    if (look.shape.quoteLevel > 0) {
        for (const QRectF& bar : EditorGeometry::quoteBars(look.shape.quoteLevel, inset_, placed.top, lastLineBottom(block)))
            painter->fillRect(bar, colours.quoteBar);
    }

    QList<QTextLayout::FormatRange> selections;
    const int position = block.position();
    const int length = block.length();
    for (const Selection& s : context.selections) {
        const int start = std::max(s.cursor.selectionStart(), position) - position;
        const int end = std::min(s.cursor.selectionEnd(), position + length) - position;
        if (start < end)
            selections.append({start, end - start, s.format});
    }
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, offset, selections, context.clip.isValid() ? context.clip : QRectF());

    if (!look.boxes.empty()) {
        for (const Box& box : boxes(block))
            boxPainter_(painter, box.characters, box.isDone, editable_);
    }

    if (look.picture)
        if (StyledBlock* data = styler_ ? styler_->styledBlock(block) : nullptr) {
            const LinePicture& picture = *look.picture;
            const std::optional<PictureShown> now = styler_->pictureShown(picture.file, pictureWidth_);
            if (!(now == picture.shown) && !data->asked) {
                data->asked = true;
                styler_->request(PictureRequest::restyle(position));
            }
            if (picture.shown && layout->lineCount() > 0) {
                const QImage image = pictures_ ? pictures_->picture(picture.file, picture.shown->pixels) : QImage();
                if (image.isNull()) {
                    if (!data->asked) {
                        data->asked = true;
                        styler_->request(PictureRequest::load(picture.file));
                    }
                } else {
                    const QRectF rect = EditorGeometry::pictureFrame(inset_, placed.top + lastLineBottom(block),
                                                                     picture.shown->width, picture.shown->height);
                    painter->save();
                    QPainterPath rounded;
                    rounded.addRoundedRect(rect, EditorGeometry::cornerRadius, EditorGeometry::cornerRadius);
                    painter->setClipPath(rounded, Qt::IntersectClip);
                    painter->setRenderHint(QPainter::SmoothPixmapTransform);
                    painter->drawImage(rect, image);
                    painter->restore();
                }
            }
        }

    // The caret, also inside an input method's composition.
    const int cursor = context.cursorPosition;
    const bool composing = cursor < -1 && !layout->preeditAreaText().isEmpty();
    if ((cursor >= position && cursor < position + length) || composing) {
        const int at = composing ? layout->preeditAreaPosition() - (cursor + 2) : cursor - position;
        const int width = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
        painter->setPen(context.palette.color(QPalette::Text));
        layout->drawCursor(painter, offset, at, width);
    }
}

}  // namespace pennwick
