// The reading view of a long note against QPlainTextEdit holding the same text, in the same
// run: the longest the window's thread is held while the note opens, when the window is
// made narrower, while the note is scrolled a page with the keys and a notch of the wheel
// at places all down it, and when the note changes and the view follows; then what each
// holds once scrolled through from top to bottom, every page painted. The plain text view
// is the peer: the text shown, with no formatting at all. Each stall counts until the
// window shows what was asked, its repaint included. PENNWICK_READER_BENCH=large adds the
// 5 and 20 MB notes to the 1 MB one.

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "bench/BenchProject.h"
#include "bench/MixedNote.h"
#include "bench/ReaderNoteSetup.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

using namespace pennwick;
using bench::readerApplication;

namespace {

// Places down the note where a page and a notch are scrolled from.
constexpr int scrollPlaces = 60;

// The longest the loop could not run a 1 ms timer until `done`, and how much of it the
// window's thread itself ran: the rest it waited for a processor on a busy machine, or for
// Qt's own painting threads. `busiest` is the most the thread ran between two turns of
// the loop, however long these took: what a machine with a processor free would stall for.
struct Stall {
    double wall = 0;
    double cpu = 0;
    double busiest = 0;
};

Stall longestStall(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double lastCpu = bench::threadMilliseconds();
    Stall longest;
    const auto beat = [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = bench::threadMilliseconds();
        if (double(now - last) / 1e6 > longest.wall)
            longest = {double(now - last) / 1e6, cpu - lastCpu, longest.busiest};
        longest.busiest = std::max(longest.busiest, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, beat);
    heartbeat.start();
    while (!done() && clock.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    beat();
    return longest;
}

// What `work` holds the window for, and how much of it the thread itself ran.
Stall stallOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = bench::threadMilliseconds();
    work();
    const double ran = bench::threadMilliseconds() - cpu;
    return {double(timer.nsecsElapsed()) / 1e6, ran, ran};
}

double millisecondsOf(const std::function<void()>& work)
{
    return stallOf(work).wall;
}

Stall longer(Stall a, Stall b)
{
    Stall out = a.wall >= b.wall ? a : b;
    out.busiest = std::max(a.busiest, b.busiest);
    return out;
}

// The longest a page down with the keys and a notch of the wheel hold the window, each with
// the repaint that shows it and whatever it leaves for the loop, at places all down `view`.
std::pair<Stall, Stall> scrollStalls(QAbstractScrollArea& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    QWidget* viewport = view.viewport();
    Stall page;
    Stall wheel;
    for (int k = 0; k < scrollPlaces; ++k) {
        bar->setValue(int(qint64(bar->maximum()) * k / scrollPlaces));
        viewport->repaint();
        QCoreApplication::processEvents();
        page = longer(page, stallOf([&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &down);
            viewport->repaint();
            QCoreApplication::processEvents();
        }));
        wheel = longer(wheel, stallOf([&] {
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent notch(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &notch);
            viewport->repaint();
            QCoreApplication::processEvents();
        }));
    }
    return {page, wheel};
}

// Every page of `view` painted from the top to the bottom.
void scrollThrough(QAbstractScrollArea& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    for (int at = 0;; at += bar->pageStep()) {
        bar->setValue(at);
        view.viewport()->repaint();
        if (at >= bar->maximum())
            break;
    }
    QCoreApplication::processEvents();
}

void report(benchmark::State& state, std::pair<Stall, Stall> scrolled)
{
    state.counters["page_stall_ms"] = scrolled.first.wall;
    state.counters["page_stall_cpu_ms"] = scrolled.first.cpu;
    state.counters["wheel_stall_ms"] = scrolled.second.wall;
    state.counters["wheel_stall_cpu_ms"] = scrolled.second.cpu;
    state.counters["scroll_busiest_ms"] = std::max(scrolled.first.busiest, scrolled.second.busiest);
}

void ReaderStalls(benchmark::State& state, qsizetype size)
{
    readerApplication();
    const QString text = bench::mixedNote(size);
    for (auto _ : state) {
        auto document = NoteDocument::fromText(text);
        const double residentBefore = bench::settledMegabytes();
        NoteReader reader(document.get(), nullptr, nullptr, {});
        reader.resize(700, 900);
        reader.show();
        QElapsedTimer timer;
        timer.start();
        const Stall open = longestStall([&] { return reader.isWhole(); });
        state.counters["open_stall_ms"] = open.wall;
        state.counters["open_stall_cpu_ms"] = open.cpu;
        state.counters["open_busiest_ms"] = open.busiest;
        reader.view()->viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);

        const Stall resizeScreen = stallOf([&] {
            reader.resize(560, 900);
            reader.view()->viewport()->repaint();
        });
        const Stall resize = longer(resizeScreen, longestStall([&] { return reader.isWhole(); }));
        state.counters["resize_stall_ms"] = resize.wall;
        state.counters["resize_stall_cpu_ms"] = resize.cpu;
        state.counters["resize_busiest_ms"] = resize.busiest;

        report(state, scrollStalls(*reader.view()));

        // Changed on disk and read back into the document: what the view does after that.
        document->setText(QString(text).append(u"\nOne more line.\n"));
        const Stall changed = longestStall([&] { return reader.isWhole(); });
        state.counters["changed_stall_ms"] = changed.wall;
        state.counters["changed_stall_cpu_ms"] = changed.cpu;
        state.counters["changed_busiest_ms"] = changed.busiest;

        scrollThrough(*reader.view());
        state.counters["scrolled_held_mb"] = bench::settledMegabytes() - residentBefore;
    }
}

void PlainTextEditStalls(benchmark::State& state, qsizetype size)
{
    readerApplication();
    const QString text = bench::mixedNote(size);
    for (auto _ : state) {
        const double residentBefore = bench::settledMegabytes();
        QPlainTextEdit edit;
        edit.setReadOnly(true);
        edit.resize(700, 900);
        edit.show();
        QCoreApplication::processEvents();
        const double open = millisecondsOf([&] {
            edit.setPlainText(text);
            edit.viewport()->repaint();
            QCoreApplication::processEvents();
        });
        state.counters["open_stall_ms"] = open;
        state.SetIterationTime(open / 1e3);
        state.counters["resize_stall_ms"] = millisecondsOf([&] {
            edit.resize(560, 900);
            edit.viewport()->repaint();
            QCoreApplication::processEvents();
        });
        report(state, scrollStalls(edit));
        state.counters["changed_stall_ms"] = millisecondsOf([&] {
            edit.setPlainText(QString(text).append(u"\nOne more line.\n"));
            edit.viewport()->repaint();
            QCoreApplication::processEvents();
        });
        scrollThrough(edit);
        state.counters["scrolled_held_mb"] = bench::settledMegabytes() - residentBefore;
    }
}

const bool registered = [] {
    const std::pair<const char*, qsizetype> sizes[] = {{"1MB", 1 << 20}, {"5MB", 5 << 20}, {"20MB", 20 << 20}};
    for (const auto& [name, size] : sizes) {
        if (size > (1 << 20) && !bench::largeReaderNotes())
            continue;
        const std::string prefix = std::string("ReaderStalls/") + name;
        benchmark::RegisterBenchmark((prefix + "/plain-text-edit").c_str(),
                                     [size = size](benchmark::State& s) { PlainTextEditStalls(s, size); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "/pennwick").c_str(),
                                     [size = size](benchmark::State& s) { ReaderStalls(s, size); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
