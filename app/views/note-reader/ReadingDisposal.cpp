#include "app/views/note-reader/ReadingDisposal.h"

#include <QTextDocument>
#include <QThread>

#include <atomic>

namespace pennwick::ReadingDisposal {

namespace {

// Fewer blocks than this are freed in a few milliseconds, less than starting a thread costs.
constexpr int smallDocumentBlocks = 8'000;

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

int pending()
{
    return inFlight.load();
}

}  // namespace pennwick::ReadingDisposal
