#include "app/models/note-document/TextRelease.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <deque>
#include <malloc.h>
#include <utility>

namespace pennwick {

namespace {

// Blocks taken off in one edit: a few hundred microseconds of work, so that a turn ends
// close to its budget.
constexpr int blocksPerSlice = 256;
constexpr char quietProperty[] = "pennwick.laysNothingOut";
// A turn of a few milliseconds leaves the window's thread free for input and painting in
// between, and frees the biggest note within a couple of seconds.
std::chrono::microseconds turnBudget(3000);

// The document's layout without making one: documentLayout() would give a document that
// has none Qt's own, which lays out the whole text.
QAbstractTextDocumentLayout* layoutOf(const QTextDocument& text)
{
    QAbstractTextDocumentLayout* found = nullptr;
    for (QObject* child : text.children())
        if (auto* layout = qobject_cast<QAbstractTextDocumentLayout*>(child))
            found = layout;
    return found;
}

// glibc keeps small freed blocks apart, unmerged, until something frees a large block, and
// then merges all of them in one go: after a long note's lines, over 100 ms at whatever
// free comes next, often the document's own last one. Any mallopt() call merges them
// first; this one sets nothing (a test count of 0 is ignored), so what a turn freed is
// merged at its end, a turn's worth at a time.
void mergeFreedBlocks()
{
#ifdef __GLIBC__
    ::mallopt(M_ARENA_TEST, 0);
#endif
}

// Takes the last blocks off `text`; false once what is left is small enough to delete.
bool takeSlice(QTextDocument& text)
{
    const int count = text.blockCount();
    if (count <= blocksPerSlice)
        return false;
    const QTextBlock first = text.findBlockByNumber(count - blocksPerSlice);
    // With its history off, Qt packs the whole remaining text again after most removals;
    // with it on, the removed pieces are only listed, and the list is dropped right after.
    text.setUndoRedoEnabled(true);
    QTextCursor cursor(&text);
    // Inside an edit block a cursor never asks the layout where it stands.
    cursor.beginEditBlock();
    cursor.setPosition(first.position() - 1);
    cursor.setPosition(text.characterCount() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    text.setUndoRedoEnabled(false);
    return true;
}

class Releaser {
public:
    Releaser()
    {
        turn_.setSingleShot(true);
        turn_.setInterval(0);
        QObject::connect(&turn_, &QTimer::timeout, [this] { takeTurn(); });
    }

    void add(std::unique_ptr<QTextDocument> text)
    {
        waiting_.push_back(std::move(text));
        turn_.start();
    }
    int pending() const { return int(waiting_.size()); }

private:
    void takeTurn()
    {
        QElapsedTimer clock;
        clock.start();
        while (!waiting_.empty()) {
            QTextDocument& text = *waiting_.front();
            // A layout that still lays out would follow every slice: that document goes
            // whole (a view of it let go of it by now, so it is not drawn any more).
            const QAbstractTextDocumentLayout* layout = layoutOf(text);
            const bool sliceable = layout && TextRelease::isQuiet(layout);
            if (!sliceable || !takeSlice(text))
                waiting_.pop_front();
            if (clock.nsecsElapsed() >= std::chrono::nanoseconds(turnBudget).count())
                break;
        }
        mergeFreedBlocks();
        if (!waiting_.empty())
            turn_.start();
    }

    std::deque<std::unique_ptr<QTextDocument>> waiting_;
    QTimer turn_;
};

Releaser* releaser = nullptr;
// The application whose end frees what is left.
QPointer<QCoreApplication> endingWith;

void endReleaser()
{
    delete std::exchange(releaser, nullptr);
}

}  // namespace

void TextRelease::release(std::unique_ptr<QTextDocument> text)
{
    if (!text)
        return;
    // Whoever followed the document hears nothing more from it; only its end is told,
    // to those that keep track of objects that go.
    text->blockSignals(true);
    for (QObject* child : text->children())
        child->blockSignals(true);
    // A document never laid out holds no text layouts: it goes at once, as it does
    // where there is no event loop to free it on.
    QCoreApplication* app = QCoreApplication::instance();
    if (!layoutOf(*text) || !app || QThread::currentThread() != app->thread() || text->thread() != app->thread())
        return;
    if (!releaser)
        releaser = new Releaser();
    if (endingWith != app) {
        // Run as the application object goes, before its own objects do: the text layouts
        // still hold its fonts.
        qAddPostRoutine(&endReleaser);
        endingWith = app;
    }
    releaser->add(std::move(text));
}

void TextRelease::markQuiet(QAbstractTextDocumentLayout* layout) { layout->setProperty(quietProperty, true); }

bool TextRelease::isQuiet(const QAbstractTextDocumentLayout* layout)
{
    return layout->property(quietProperty).toBool();
}

int TextRelease::pending() { return releaser ? releaser->pending() : 0; }

void TextRelease::finishAll() { endReleaser(); }

std::chrono::microseconds TextRelease::setTurnBudget(std::chrono::microseconds budget)
{
    return std::exchange(turnBudget, budget);
}

}  // namespace pennwick
