// The program's own note editor (note document, text view, styler, layout and find bar, as
// the detail pane builds it) against a QPlainTextEdit holding the same note, in the same
// run: open to first paint, the longest stall while the editor settles afterwards, a
// keystroke, Return, Return in a list item, a paste of 100 KB and its undo, scrolling a
// page, opening the find bar on a selected word, and the GUI thread's share of an autosave. Each row reports its figures as
// counters in milliseconds; the `*_stall` counters are the longest gap a 1 ms heartbeat
// timer saw. The default run uses a 1 MB note; PENNWICK_EDITOR_BENCH=large adds the 5 MB
// one, PENNWICK_EDITOR_BENCH=full presses each key 600 times instead of 200.
// PENNWICK_EDITOR_BENCH=big opens a 5 MB and a 20 MB note instead, until the first screen, with the
// longest stall of the window's thread and its time meanwhile, then scrolls through it a
// page at a time and reports the memory each editor holds afterwards, the time it takes to
// close, to let go of what it held after that, and the memory still held then. Both also type, press
// Return, Backspace, paste a line and undo at the start, middle and end of the note, with the
// longest stall at each place, and the longest stalls of PageDown, the wheel, Ctrl+End and
// Ctrl+Home from the top; PENNWICK_EDITOR_BENCH=bigopen leaves the scrolling out.

#include "app/models/note-document/NoteDocument.h"
#include "app/models/note-document/TextRelease.h"
#include "app/views/note-editor/FindBar.h"
#include "app/views/note-editor/NoteEditor.h"
#include "app/views/note-view/LiveEditor.h"
#include "bench/BenchProject.h"
#include "bench/MixedNote.h"
#include "bench/ReaderNoteSetup.h"
#include "platform/rooted-fs/RootedFolder.h"
#include "testing/AwaitTask.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace pennwick;

namespace {

void warmUp();

QApplication& editorApplication()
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
    warmUp();
    return *app;
}

bool fullRun() { return qEnvironmentVariable("PENNWICK_EDITOR_BENCH") == u"full"; }
bool bigOpenOnly() { return qEnvironmentVariable("PENNWICK_EDITOR_BENCH") == u"bigopen"; }
bool bigNote() { return bigOpenOnly() || qEnvironmentVariable("PENNWICK_EDITOR_BENCH") == u"big"; }
bool largeNotes() { return fullRun() || qEnvironmentVariable("PENNWICK_EDITOR_BENCH") == u"large"; }

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// The longest time the event loop could not run a 1 ms timer: what a user feels as a
// frozen window.
class Heartbeat {
public:
    Heartbeat()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    double stop()
    {
        beat();
        timer_.stop();
        return longest_;
    }
    // Runs the event loop for `ms`; the longest stall meanwhile.
    double idle(int ms)
    {
        start();
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return stop();
    }

private:
    void beat()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, double(now - last_) / 1e6);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    double longest_ = 0;
};

QString writeNote(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("Big.md"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void deliver(QWidget* to, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

// Waits until the viewport has painted: a window shown offscreen is exposed, and painted,
// only once the events are handled, so a repaint() right after show() paints nothing.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* viewport) { viewport->installEventFilter(this); }
    void wait()
    {
        while (!painted_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The paint goes on once this returns, within the same delivery, so the wait ends
        // after it.
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

// A word in the middle of the note selected, as the user does before Ctrl+F. The copy of
// the whole note it takes is the harness's, not the find's, so it happens before the clock.
template <typename View>
void selectWord(View* view, const QString& word)
{
    QTextDocument* text = view->document();
    const qsizetype at = text->toRawText().indexOf(word, text->characterCount() / 2);
    QTextCursor cursor(text);
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + word.size()), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    QCoreApplication::processEvents();
}

// The note as the window shows it: opened from its file and put into the editor.
struct OwnEditor {
    QTemporaryDir dir;
    std::unique_ptr<NoteDocument> document;
    std::unique_ptr<NoteEditor> editor;

    void open(const QByteArray& bytes)
    {
        writeNote(dir, bytes);
        openWritten();
    }
    // The note's file is there already.
    void openWritten()
    {
        auto root = RootedFolder::open(dir.path());
        auto opened = testing::awaitTask(NoteDocument::open(NoteLocation{*root, RootedPath({QStringLiteral("Big.md")})}));
        document = std::move(*opened);
        QElapsedTimer timer;
        timer.start();
        editor = std::make_unique<NoteEditor>(document.get(), EditorInputs{}, std::nullopt);
        editor->resize(900, 700);
        made = msSince(timer);
        FirstPaint painted(view()->viewport());
        editor->show();
        painted.wait();
        shown = msSince(timer) - made;
    }
    // The window's thread's time making the editor over the opened note, and showing it.
    double made = 0;
    double shown = 0;
    QTextEdit* view() const { return editor->textView(); }
    QTextDocument* text() const { return view()->document(); }
    void settle()
    {
        editor->live()->layout().finishLayout();
        QCoreApplication::processEvents();
    }
    // Another note opened in its place: the editor goes, and the note with it.
    void close()
    {
        editor.reset();
        document.reset();
    }
    // The window's Undo runs the note's own history through the view's command (Ctrl+Z
    // reaches it as a shortcut, which a key sent to the view never is).
    void undo() { editor->textView()->undoStep(); }
    // Ctrl+F with a word selected (selectWord, before the clock starts): the find bar
    // shows every match of it.
    void find(const QString&) { editor->find(FindAction::show); }
    qsizetype found() const { return qsizetype(editor->findBar()->matches().size()); }
    // The GUI thread's part of a save: the call up to handing the bytes on, and the
    // longest stall until the save came back.
    std::pair<double, double> save(Heartbeat& heartbeat)
    {
        QElapsedTimer timer;
        timer.start();
        auto task = document->save();
        const double call = msSince(timer);
        heartbeat.start();
        (void)testing::awaitTask(std::move(task));
        return {call, heartbeat.stop()};
    }
};

// The honest floor: Qt's plain text editor, which lays out lazily, over the same bytes.
struct PlainEditor {
    QTemporaryDir dir;
    std::unique_ptr<QPlainTextEdit> editor;

    void open(const QByteArray& bytes)
    {
        writeNote(dir, bytes);
        openWritten();
    }
    void openWritten()
    {
        QFile file(dir.filePath(QStringLiteral("Big.md")));
        file.open(QIODevice::ReadOnly);
        editor = std::make_unique<QPlainTextEdit>();
        editor->setPlainText(QString::fromUtf8(file.readAll()));
        editor->resize(900, 700);
        FirstPaint painted(editor->viewport());
        editor->show();
        painted.wait();
    }
    QPlainTextEdit* view() const { return editor.get(); }
    QTextDocument* text() const { return editor->document(); }
    void settle() { QCoreApplication::processEvents(); }
    void close() { editor.reset(); }
    void undo() { editor->undo(); }
    // The floor of a find bar: a field shown over the text and the next match selected.
    void find(const QString& word)
    {
        field = std::make_unique<QLineEdit>(word, editor.get());
        field->show();
        field->setFocus();
        editor->setTextCursor(editor->document()->find(word, editor->textCursor()));
        foundAny = !editor->textCursor().isNull() && editor->textCursor().hasSelection();
    }
    qsizetype found() const { return foundAny ? 1 : 0; }
    std::unique_ptr<QLineEdit> field;
    bool foundAny = false;
    std::pair<double, double> save(Heartbeat&)
    {
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes = editor->toPlainText().toUtf8();
        QFile file(dir.filePath(QStringLiteral("Big.md")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        const double call = msSince(timer);
        return {call, call};
    }
};

// What a process pays once (the font database, the style, the first window's backing
// store) is paid here, for both editors alike, rather than by whichever opens first.
void warmUp()
{
    const QByteArray small = bench::mixedNote(4000).toUtf8();
    {
        OwnEditor own;
        own.open(small);
        selectWord(own.view(), u"emphasis"_qs);
        own.find(u"emphasis"_qs);
        QCoreApplication::processEvents();
    }
    {
        PlainEditor plain;
        plain.open(small);
        selectWord(plain.view(), u"emphasis"_qs);
        plain.find(u"emphasis"_qs);
        QCoreApplication::processEvents();
    }
}

template <typename Subject>
void scenario(benchmark::State& state, qsizetype size)
{
    editorApplication();
    const QByteArray bytes = bench::mixedNote(size).toUtf8();
    const QString pasted = bench::mixedNote(100'000);
    // The p95 of 20 presses is the slowest press, which the machine's load decides; of 200,
    // it leaves nine slower ones out.
    const int presses = fullRun() ? 600 : 200;
    const int scrollSteps = 20;
    Heartbeat heartbeat;
    for (auto _ : state) {
        // Both editors spend most of an open in the same Qt call, filling memory of about
        // ten times the note's size. `first_open_ms` is the first open of that size, which
        // pays for the memory's first use: run one row alone for it, as the row run second
        // may reuse memory the first one's editor left. `open_ms` is the median of the five
        // opens after it, each editor reusing what its own last open left.
        {
            Subject first;
            QElapsedTimer timer;
            timer.start();
            first.open(bytes);
            state.counters["first_open_ms"] = msSince(timer);
        }
        std::vector<double> opens;
        std::unique_ptr<Subject> opened;
        for (int i = 0; i < 5; ++i) {
            // The last editor goes first, so that the next open can reuse its memory.
            opened.reset();
            opened = std::make_unique<Subject>();
            QElapsedTimer timer;
            timer.start();
            opened->open(bytes);
            opens.push_back(msSince(timer));
        }
        Subject& subject = *opened;
        state.counters["open_ms"] = quantile(opens, 0.5);
        state.counters["after_open_stall"] = heartbeat.idle(size > (1 << 20) ? 3000 : 1000);

        auto* view = subject.view();
        QTextDocument* text = subject.text();
        const auto caretAt = [&](int position) {
            QTextCursor cursor(text);
            cursor.setPosition(position);
            view->setTextCursor(cursor);
            view->ensureCursorVisible();
            QCoreApplication::processEvents();
        };
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers, const QString& typed) {
            QElapsedTimer t;
            t.start();
            deliver(view, key, modifiers, typed);
            QCoreApplication::processEvents();
            return msSince(t);
        };
        const auto series = [&](const char* name, int count, int key, const QString& typed) {
            std::vector<double> times;
            for (int i = 0; i < count; ++i)
                times.push_back(press(key, Qt::NoModifier, typed));
            state.counters[std::string(name) + "_p50"] = quantile(times, 0.5);
            state.counters[std::string(name) + "_p95"] = quantile(times, 0.95);
        };

        caretAt(text->findBlock(text->characterCount() / 2).position() + 2);
        series("key", presses, Qt::Key_X, u"x"_qs);
        caretAt(text->findBlock(text->characterCount() / 3).position() + 5);
        series("return", presses, Qt::Key_Return, u"\r"_qs);

        // Every press continues the same item, as the first Return after an item does.
        const QString itemText = u"second item with *emphasis*"_qs;
        const int itemEnd = int(text->toRawText().indexOf(itemText, text->characterCount() / 2) + itemText.size());
        std::vector<double> listReturns;
        for (int i = 0; i < presses; ++i) {
            caretAt(itemEnd);
            listReturns.push_back(press(Qt::Key_Return, Qt::NoModifier, u"\r"_qs));
        }
        state.counters["list_return_p50"] = quantile(listReturns, 0.5);
        state.counters["list_return_p95"] = quantile(listReturns, 0.95);

        subject.settle();
        caretAt(text->findBlock(text->characterCount() / 4).position());
        QApplication::clipboard()->setText(pasted);
        const int before = text->characterCount();
        state.counters["paste_100k_ms"] = press(Qt::Key_V, Qt::ControlModifier, {});
        const int pastedLength = text->characterCount();
        {
            QElapsedTimer t;
            t.start();
            subject.undo();
            QCoreApplication::processEvents();
            state.counters["undo_paste_ms"] = msSince(t);
        }
        // A figure of a paste or an undo that did nothing would only look fast.
        if (pastedLength - before < pasted.size() / 2 || text->characterCount() != before) {
            state.SkipWithError("the paste or its undo did not happen");
            return;
        }

        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->maximum() / 4);
        QCoreApplication::processEvents();
        std::vector<double> scrolls;
        for (int i = 0; i < scrollSteps; ++i) {
            QElapsedTimer t;
            t.start();
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
            scrolls.push_back(msSince(t));
        }
        state.counters["scroll_p95"] = quantile(scrolls, 0.95);

        {
            selectWord(view, u"emphasis"_qs);
            QElapsedTimer t;
            t.start();
            FirstPaint painted(view->viewport());
            subject.find(u"emphasis"_qs);
            painted.wait();
            state.counters["find_open_ms"] = msSince(t);
            if (subject.found() == 0) {
                state.SkipWithError("the find found nothing");
                return;
            }
        }

        const auto [call, stall] = subject.save(heartbeat);
        state.counters["autosave_call_ms"] = call;
        state.counters["autosave_stall"] = stall;
    }
}

// Typing, Backspace, Return, a pasted line and an undo at the start, middle and end of the note, each
// key delivered as the window delivers it, with the event loop running between them: the
// longest stall of the window's thread over each place's keys.
template <typename Subject>
void editStalls(benchmark::State& state, Subject& subject, Heartbeat& heartbeat)
{
    auto* view = subject.view();
    QTextDocument* text = subject.text();
    QApplication::clipboard()->setText(u"a pasted line with **strong** words\n"_qs);
    const std::pair<const char*, double> places[] = {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}};
    for (const auto& [name, share] : places) {
        QTextCursor cursor(text);
        cursor.setPosition(int(double(text->characterCount() - 1) * share));
        view->setTextCursor(cursor);
        view->ensureCursorVisible();
        heartbeat.idle(300);
        heartbeat.start();
        const auto step = [&](int key, Qt::KeyboardModifiers modifiers, const QString& typed) {
            deliver(view, key, modifiers, typed);
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 20)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        };
        for (const QChar c : u"typed words"_qs)
            step(Qt::Key_A, Qt::NoModifier, QString(c));
        for (int i = 0; i < 3; ++i)
            step(Qt::Key_Backspace, Qt::NoModifier, {});
        step(Qt::Key_Return, Qt::NoModifier, u"\r"_qs);
        step(Qt::Key_V, Qt::ControlModifier, {});
        subject.undo();
        step(Qt::Key_unknown, Qt::NoModifier, {});
        state.counters[std::string("edit_") + name + "_stall"] = heartbeat.stop();
    }
}

// Moving through the note from its top as a reader does, each move delivered as the window
// delivers it with the event loop running between them: PageDown, the wheel, Ctrl+End and
// Ctrl+Home, with the longest stall of the window's thread over each.
template <typename Subject>
void scrollStalls(benchmark::State& state, Subject& subject, Heartbeat& heartbeat)
{
    auto* view = subject.view();
    QTextCursor top(subject.text());
    view->setTextCursor(top);
    view->ensureCursorVisible();
    heartbeat.idle(300);
    const auto settle = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    const auto keys = [&](const char* name, int key, Qt::KeyboardModifiers modifiers, int times) {
        heartbeat.start();
        for (int i = 0; i < times; ++i) {
            deliver(view, key, modifiers, {});
            settle();
        }
        state.counters[name] = heartbeat.stop();
    };
    keys("pagedown_stall", Qt::Key_PageDown, Qt::NoModifier, 10);
    heartbeat.start();
    for (int i = 0; i < 20; ++i) {
        const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        settle();
    }
    state.counters["wheel_stall"] = heartbeat.stop();
    keys("ctrl_end_stall", Qt::Key_End, Qt::ControlModifier, 1);
    keys("ctrl_home_stall", Qt::Key_Home, Qt::ControlModifier, 1);
}

// The window's thread's time letting go of the note when another one takes its place, and
// its wall time: what the user waits for before the next note can show.
// What the editor lets go of on later turns of the event loop is reported beside it: the
// time until all of it went, the window's thread's time on it, and the longest stall
// meanwhile.
template <typename Subject>
void closing(benchmark::State& state, Subject& subject, Heartbeat& heartbeat)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = bench::threadMilliseconds();
    subject.close();
    state.counters["close_ms"] = msSince(timer);
    state.counters["close_cpu_ms"] = bench::threadMilliseconds() - cpuBefore;
    timer.restart();
    const double releaseCpuBefore = bench::threadMilliseconds();
    // Each turn's thread time, which a busy machine does not lengthen as it does the stall.
    std::vector<double> turnsCpu;
    heartbeat.start();
    while (TextRelease::pending() > 0) {
        const double turnCpu = bench::threadMilliseconds();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        turnsCpu.push_back(bench::threadMilliseconds() - turnCpu);
    }
    state.counters["release_stall"] = heartbeat.stop();
    state.counters["release_ms"] = msSince(timer);
    state.counters["release_cpu_ms"] = bench::threadMilliseconds() - releaseCpuBefore;
    state.counters["release_turn_cpu_max"] = quantile(turnsCpu, 1);
    state.counters["release_turns_over_12ms_cpu"] =
        double(std::count_if(turnsCpu.begin(), turnsCpu.end(), [](double ms) { return ms > 12; }));
}

// A very large note as the user meets it: opened until the window shows its first screen,
// the window's thread never to stall long meanwhile, then read from top to bottom a page at
// a time, then closed. The memory is what the process holds afterwards beyond what it held before the
// open, with the heap's free pages given back: an editor that keeps every laid-out line of
// the note holds more than one that forgets what is far from the screen.
template <typename Subject>
void bigScenario(benchmark::State& state, qsizetype size)
{
    editorApplication();
    const QByteArray bytes = bench::mixedNote(size).toUtf8();
    Heartbeat heartbeat;
    for (auto _ : state) {
        const double residentBefore = bench::settledMegabytes();
        const double heapBefore = bench::heapMegabytes();
        {
            Subject subject;
            // The file is the user's before the open: writing it is no part of the open.
            writeNote(subject.dir, bytes);
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = bench::threadMilliseconds();
            heartbeat.start();
            subject.openWritten();
            state.counters["open_stall"] = heartbeat.stop();
            state.counters["open_ms"] = msSince(timer);
            state.counters["open_cpu_ms"] = bench::threadMilliseconds() - cpuBefore;
            if constexpr (requires { subject.made; }) {
                state.counters["editor_made_ms"] = subject.made;
                state.counters["editor_shown_ms"] = subject.shown;
            }
            state.counters["after_open_stall"] = heartbeat.idle(2000);
            editStalls(state, subject, heartbeat);
            if (bigOpenOnly()) {
                closing(state, subject, heartbeat);
                continue;
            }
            scrollStalls(state, subject, heartbeat);

            QScrollBar* bar = subject.view()->verticalScrollBar();
            std::vector<double> steps;
            // The window's thread's own time a page, which other programs on a busy machine
            // do not lengthen as they do the wall time.
            std::vector<double> stepsCpu;
            heartbeat.start();
            timer.restart();
            for (;;) {
                QElapsedTimer step;
                step.start();
                const double stepCpu = bench::threadMilliseconds();
                subject.view()->viewport()->repaint();
                QCoreApplication::processEvents();
                steps.push_back(msSince(step));
                stepsCpu.push_back(bench::threadMilliseconds() - stepCpu);
                if (bar->value() >= bar->maximum())
                    break;
                bar->setValue(bar->value() + bar->pageStep());
            }
            state.counters["scroll_through_stall"] = heartbeat.stop();
            state.counters["scroll_through_ms"] = msSince(timer);
            state.counters["scroll_page_p95"] = quantile(steps, 0.95);
            state.counters["pages"] = double(steps.size());
            state.counters["scroll_page_cpu_max"] = quantile(stepsCpu, 1);
            state.counters["pages_over_12ms_cpu"] =
                double(std::count_if(stepsCpu.begin(), stepsCpu.end(), [](double ms) { return ms > 12; }));
            state.counters["held_mb"] = bench::settledMegabytes() - residentBefore;
            state.counters["heap_mb"] = bench::heapMegabytes() - heapBefore;
            // The text has to be all there: an editor that showed less would only look light.
            if (subject.text()->characterCount() < size / 2) {
                state.SkipWithError("the note was not all there");
                return;
            }
            closing(state, subject, heartbeat);
            state.counters["after_close_mb"] = bench::settledMegabytes() - residentBefore;
        }
    }
}

// One row of each editor: `run` of a note of `size`, as the editor of that row.
template <template <typename> class Run>
void registerRows(const std::string& prefix, qsizetype size)
{
    benchmark::RegisterBenchmark((prefix + "/pennwick").c_str(),
                                 [size](benchmark::State& s) { Run<OwnEditor>::run(s, size); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "/QPlainTextEdit").c_str(),
                                 [size](benchmark::State& s) { Run<PlainEditor>::run(s, size); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
template <typename Subject>
struct Scenario {
    static void run(benchmark::State& s, qsizetype size) { scenario<Subject>(s, size); }
};
template <typename Subject>
struct BigScenario {
    static void run(benchmark::State& s, qsizetype size) { bigScenario<Subject>(s, size); }
};

const bool registered = [] {
    if (bigNote()) {
        for (const auto& [name, size] : {std::pair{"5MB", qsizetype(5) << 20}, std::pair{"20MB", qsizetype(20) << 20}})
            registerRows<BigScenario>(std::string("EditorNote/") + name + "/big", size);
        return true;
    }
    const std::pair<const char*, qsizetype> sizes[] = {{"1MB", 1 << 20}, {"5MB", 5 << 20}};
    for (const auto& [name, size] : sizes) {
        if (size > (1 << 20) && !largeNotes())
            continue;
        registerRows<Scenario>(std::string("EditorNote/") + name, size);
    }
    return true;
}();

}  // namespace
