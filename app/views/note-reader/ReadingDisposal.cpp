#include "app/views/note-reader/ReadingDisposal.h"

#include "app/views/note-reader/Reading.h"
#include "platform/execution/WorkerPool.h"

#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace pennwick::ReadingDisposal {

namespace {

// Fewer blocks than this are freed in a few milliseconds, less than starting a thread costs.
constexpr int smallDocumentBlocks = 8'000;
// Nor this many pieces of a reading, which a megabyte of a note makes about 15,000 of.
constexpr std::size_t smallReadingPieces = 4'000;

std::atomic<int> inFlight{0};

}  // namespace

void dispose(ComposedReading reading)
{
    if (!reading.document || reading.document->blockCount() < smallDocumentBlocks)
        return;
    QTextDocument* document = reading.document.release();
    document->setParent(nullptr);
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("pennwick-reading-disposal"));
    // The move hands the layout's running timers to the thread as a posted call; the
    // deletion is posted after it, so the timers are stopped where they then run.
    document->moveToThread(thread);
    ++inFlight;
    QMetaObject::invokeMethod(
        document,
        [document, thread, marks = std::make_shared<std::vector<ReaderMark>>(std::move(reading.marks))]() mutable {
            delete document;
            marks.reset();
            --inFlight;
            thread->quit();
        },
        Qt::QueuedConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void dispose(std::vector<ComposedReading> parts)
{
    int blocks = 0;
    for (const ComposedReading& part : parts)
        if (part.document)
            blocks += part.document->blockCount();
    if (blocks < smallDocumentBlocks)
        return;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("pennwick-reading-disposal"));
    // The moves hand the layouts' running timers to the thread as posted calls; the
    // deletion is posted after them, so the timers are stopped where they then run.
    auto going = std::make_shared<std::vector<ComposedReading>>();
    QObject* last = nullptr;
    for (ComposedReading& part : parts) {
        if (!part.document)
            continue;
        part.document->setParent(nullptr);
        part.document->moveToThread(thread);
        last = part.document.get();
        going->push_back(std::move(part));
    }
    ++inFlight;
    QMetaObject::invokeMethod(
        last,
        [going = std::move(going), thread]() mutable {
            going.reset();
            --inFlight;
            thread->quit();
        },
        Qt::QueuedConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void dispose(std::shared_ptr<const Reading> reading)
{
    if (!reading || reading.use_count() > 1 || reading->pieces.size() < smallReadingPieces)
        return;
    ++inFlight;
    workerPool().start([reading = std::move(reading)]() mutable {
        reading.reset();
        --inFlight;
    });
}

int pending()
{
    return inFlight.load();
}

}  // namespace pennwick::ReadingDisposal
