#pragma once

// What the reading view's benchmarks share: the application they run in, whether the large
// notes are measured too, and the width the reader gives its document.

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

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
    return reader.view()->document()->pageSize().width();
}

}  // namespace pennwick::bench
