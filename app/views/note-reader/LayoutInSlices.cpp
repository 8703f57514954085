#include "app/views/note-reader/LayoutInSlices.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>

namespace pennwick {

namespace {

bool laidOut(const QTextBlock& block)
{
    return block.isValid() && block.layout() && block.layout()->lineCount() > 0;
}

// Blocks laid out before the first one that is not.
int laidOutBlocks(const QTextDocument& document)
{
    int low = 0;
    int high = document.blockCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (laidOut(document.findBlockByNumber(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

LayoutInSlices::LayoutInSlices(double milliseconds, QObject* parent) : QObject(parent), milliseconds_(milliseconds)
{
}

void LayoutInSlices::watch(QTextDocument* document)
{
    if (layout_)
        layout_->removeEventFilter(this);
    document_ = document;
    layout_ = document ? document->documentLayout() : nullptr;
    if (layout_)
        layout_->installEventFilter(this);
}

bool LayoutInSlices::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != layout_ || event->type() != QEvent::Timer || !document_)
        return false;
    // The lazy steps come from the layout's timer with an interval; the size it reports
    // as it goes, from one without, which stays the layout's own.
    const int id = static_cast<QTimerEvent*>(event)->timerId();
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(layout_->thread());
    if (!dispatcher)
        return false;
    for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(layout_))
        if (timer.timerId == id && timer.interval > 0)
            return layOutSlice();
    return false;
}

bool LayoutInSlices::layOutSlice()
{
    QTextDocument& document = *document_;
    const int count = document.blockCount();
    // The layout goes down the column in order, so what it has laid out is a first part of
    // it. Once that is all of it, the layout's own step finishes what it keeps besides.
    int next = laidOutBlocks(document);
    if (next >= count)
        return false;
    QElapsedTimer clock;
    clock.start();
    const int start = next;
    int asked = 0;
    while (next < count) {
        const double spent = double(clock.nsecsElapsed()) / 1e6;
        // The layout places a little past each block it is asked for, so that a step can
        // find its blocks laid out already and take no time: the pace is the slice's so far
        // (at first the last slice's), and a step asks for at most twice the blocks of the
        // one before it.
        if (next > start)
            blocksPerMillisecond_ = double(next - start) / std::max(0.05, spent);
        const double left = milliseconds_ - spent;
        if (left <= 0)
            break;
        int blocks = blocksPerMillisecond_ > 0 ? std::max(1, int(left * blocksPerMillisecond_)) : 16;
        if (asked > 0)
            blocks = std::min(blocks, 2 * asked);
        asked = blocks;
        const int last = std::min(count - 1, next + blocks - 1);
        // The layout lays the column out down to the block it is asked to place.
        layout_->blockBoundingRect(document.findBlockByNumber(last));
        next = last + 1;
    }
    return true;
}

}  // namespace pennwick

#include "moc_LayoutInSlices.cpp"
