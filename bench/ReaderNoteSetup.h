#pragma once

// What the reading view's benchmarks share: the application they run in, whether the large
// notes are measured too, the window thread's stalls and time, and the width the reader
// gives its document.

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderColumn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

namespace pennwick::bench {

inline QApplication& readerApplication()
{
    static int argc = 1;
    static char name[] = "pennwick_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static auto* app = new QApplication(argc, argv);
    return *app;
}

inline bool largeReaderNotes() { return qEnvironmentVariable("PENNWICK_READER_BENCH") == u"large"; }

// Runs the event loop until `done`; the longest the loop could not run a 1 ms timer. The
// loop is told a time for each turn, within which it does not wait but spins.
inline double longestStallUntil(const std::function<bool()>& done, bool spin = true)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double longest = 0;
    const auto beat = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
    };
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, beat);
    heartbeat.start();
    while (!done() && clock.elapsed() < 60'000) {
        if (spin)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        else
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    beat();
    return longest;
}

// The time the window's thread has run, which a busy machine changes less than the time
// that passes.
inline double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The width a reader of 700 by 900 points gives its document, as the window shows it.
inline double readerDocumentWidth()
{
    readerApplication();
    auto document = NoteDocument::fromText(QStringLiteral("A note."));
    NoteReader reader(document.get(), nullptr, nullptr, {});
    reader.resize(700, 900);
    reader.show();
    QElapsedTimer clock;
    clock.start();
    while (!reader.hasReading() && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return reader.view()->documentWidth();
}

}  // namespace pennwick::bench
