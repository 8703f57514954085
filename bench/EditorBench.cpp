// The live editor against a bare QTextEdit over the same note in the same run: open to
// first paint, typing a character at the start, middle and end, Return, and scrolling a
// page. Each row reports its figures as counters in milliseconds. The default run uses a
// 1 MB note and 40 keystrokes per place, to stay short; PENNWICK_EDITOR_BENCH=full types
// 500 per place and adds the 5 MB note, PENNWICK_EDITOR_BENCH=large only adds the 5 MB note.

#include "app/note-view/LiveEditor.h"
#include "app/note-view/NoteLayout.h"
#include "bench/MixedNote.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace pennwick;

namespace {

QApplication& application()
{
    // Other benchmarks of the run may have made it first.
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "pennwick_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own globals may already be gone when statics are.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

bool fullRun() { return qEnvironmentVariable("PENNWICK_EDITOR_BENCH") == u"full"; }
bool largeNotes() { return fullRun() || qEnvironmentVariable("PENNWICK_EDITOR_BENCH") == u"large"; }


double median(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

struct Editor {
    QTextEdit view;
    QTextDocument document;
    std::unique_ptr<LiveEditor> live;

    Editor()
    {
        view.resize(900, 700);
        view.show();
        QCoreApplication::processEvents();
    }

    // Until the whole note is laid out, so typing is measured on its own.
    void settle()
    {
        if (live)
            live->layout().finishLayout();
        else
            document.documentLayout()->pageCount();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    double press(int key, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&view, &release);
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }

    void placeCursor(int position)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        view.setTextCursor(cursor);
        view.ensureCursorVisible();
        QCoreApplication::processEvents();
    }
};

void scenario(benchmark::State& state, bool styled, qsizetype size)
{
    application();
    const QString text = bench::mixedNote(size);
    const int keystrokes = fullRun() ? 500 : 40;
    const int others = fullRun() ? 100 : 20;
    for (auto _ : state) {
        Editor editor;
        QElapsedTimer timer;
        timer.start();
        editor.document.setPlainText(text);
        state.counters["set_text_ms"] = double(timer.nsecsElapsed()) / 1e6;
        if (styled)
            editor.live = std::make_unique<LiveEditor>(&editor.view, &editor.document, editor.view.font());
        else
            editor.view.setDocument(&editor.document);
        state.counters["attach_ms"] = double(timer.nsecsElapsed()) / 1e6;
        editor.view.viewport()->repaint();
        state.counters["open_ms"] = double(timer.nsecsElapsed()) / 1e6;
        editor.settle();

        const int length = editor.document.characterCount() - 1;
        const int middle = editor.document.findBlock(length / 2).position() + 2;
        const std::pair<const char*, int> places[] = {{"start", 60}, {"middle", middle}, {"end", length}};
        for (const auto& [name, at] : places) {
            editor.placeCursor(at);
            std::vector<double> times;
            for (int i = 0; i < keystrokes; ++i)
                times.push_back(editor.press(Qt::Key_X, u"x"_qs));
            state.counters[std::string("key_") + name + "_p50"] = median(times, 0.5);
            state.counters[std::string("key_") + name + "_p95"] = median(times, 0.95);
        }

        editor.placeCursor(editor.document.findBlock(length / 3).position() + 5);
        std::vector<double> returns;
        for (int i = 0; i < others; ++i)
            returns.push_back(editor.press(Qt::Key_Return, u"\r"_qs));
        state.counters["return_p50"] = median(returns, 0.5);
        state.counters["return_p95"] = median(returns, 0.95);

        QScrollBar* bar = editor.view.verticalScrollBar();
        bar->setValue(bar->maximum() / 4);
        QCoreApplication::processEvents();
        std::vector<double> scrolls;
        for (int i = 0; i < others; ++i) {
            QElapsedTimer t;
            t.start();
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
            scrolls.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        state.counters["scroll_p50"] = median(scrolls, 0.5);
        state.counters["scroll_p95"] = median(scrolls, 0.95);
        editor.live.reset();
    }
}

const bool registered = [] {
    const std::pair<const char*, qsizetype> sizes[] = {{"1MB", 1 << 20}, {"5MB", 5 << 20}};
    for (const auto& [name, size] : sizes) {
        if (size > (1 << 20) && !largeNotes())
            continue;
        for (bool styled : {true, false})
            benchmark::RegisterBenchmark((std::string("EditorNote/") + name + (styled ? "/styled" : "/bare")).c_str(),
                                         [styled, size = size](benchmark::State& s) { scenario(s, styled, size); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
