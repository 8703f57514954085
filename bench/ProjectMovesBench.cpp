// Renames and folder moves as the user waits for them: the window's models over a real
// project on disk (no content index, as on Linux), the command given to the organizer,
// until the library holds the result. Generated projects of 2,000 and 20,000 notes (and
// 200,000 with PENNWICK_BENCH_LARGE=1), one folder per ten notes, text in several scripts.
//
// Rename: a note that 1,000 notes link to (a Markdown link and a wiki link each). The
// first rename after the project opens and the later ones are reported apart: whatever a
// rename makes for the next ones is paid by the first, which the user waits for as much.
// Folder move: a folder of 700 notes, each linking out twice, into another folder and
// back; 600 notes outside link into it: about 2,000 links rewritten in 1,300 notes.
//
// Reference, in the same run: reading exactly the files the command rewrites and
// replacing each atomically (a new file written beside it and renamed over it), with
// the same flushes to disk the program makes, plus the one rename or folder move itself.
// Each figure also counts the longest time the GUI thread went without running a timer
// set to fire every millisecond ("stall_ms"), from the command until the folder's own
// change notices have been applied. The window's note pane is there as the program has
// it: the list on screen showing the folder of the notes that move, the board made over
// the same listing and hidden.
#include "bench/BenchProject.h"

#include "app/models/browsing/Library.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "app/models/project-models/FolderWrites.h"
#include "app/models/project-models/Project.h"
#include "app/models/project-models/Search.h"
#include "app/models/project-models/WriteCheck.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <unistd.h>

// Run under callgrind with --instr-atstart=no, only the renames themselves are measured,
// not the making and opening of the project.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PENNWICK_MEASURED_BEGIN() CALLGRIND_START_INSTRUMENTATION
#define PENNWICK_MEASURED_END() CALLGRIND_STOP_INSTRUMENTATION
#else
#define PENNWICK_MEASURED_BEGIN() ((void)0)
#define PENNWICK_MEASURED_END() ((void)0)
#endif

using namespace pennwick;

namespace {

constexpr int renameLinkers = 1'000;
constexpr int folderNotes = 700;
constexpr int folderLinkers = 600;

const QString planFolder = QStringLiteral("Projekte");
const QString planNames[2] = {QStringLiteral("Plan Überblick.md"), QStringLiteral("Fahrplan Überblick.md")};
const QString collection = QStringLiteral("Sammlung Ärger");
const QString archive = QStringLiteral("Archiv");

QString folderOf(int note) { return QStringLiteral("Bereich %1/Thema %2").arg(note / 500).arg((note / 10) % 50); }
QString nameOf(int note) { return QStringLiteral("Notiz %1 – ノート.md").arg(note); }
QString insideFolder(int note) { return collection + QStringLiteral("/Teil %1").arg(note % 7); }
QString insideName(int note) { return QStringLiteral("Stück %1.md").arg(note); }

QByteArray encoded(const QString& path) { return QUrl::toPercentEncoding(path, "/"); }

// A paragraph of prose in several scripts, about 600 bytes.
const QByteArray prose = QStringLiteral(
    "Über die Brücke gingen wir früh am Morgen, und die Straße war noch still. "
    "今日は会議の準備をして、資料を読み直しました。 Η συνάντηση μετατέθηκε για την Πέμπτη. "
    "Встреча перенесена на четверг, план остаётся прежним. Some plain words too, "
    "with **strong** ones and `code`, about the day's work and what comes next.\n\n").toUtf8();

struct Generated {
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    std::vector<QString> renameAffected;  // relative paths the rename rewrites
    std::vector<QString> moveAffected;    // relative paths (outside the folder) the move rewrites
    std::vector<QString> insideAffected;  // relative paths inside the moved folder
    int renames = 0;  // even: the plan has its first name
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

Generated generate(int notes)
{
    Generated g;
    g.dir = std::make_unique<QTemporaryDir>();
    g.root = g.dir->path() + QStringLiteral("/Projekt");
    const int renameStride = std::max(1, notes / renameLinkers);
    const int moveStride = std::max(1, notes / folderLinkers);
    for (int n = 0; n < notes; n += 10)
        QDir().mkpath(g.root + u'/' + folderOf(n));
    for (int n = 0; n < notes; ++n) {
        const QString folder = folderOf(n);
        const int next = (n + 37) % notes;
        QByteArray text = "# " + nameOf(n).chopped(3).toUtf8() + "\n\n" + prose;
        text += "Weiter zu [der nächsten](../../" + encoded(folderOf(next) + u'/' + nameOf(next)) + ") und [[" +
                nameOf((n + 11) % notes).chopped(3).toUtf8() + "]].\n\n" + prose;
        const QString path = folder + u'/' + nameOf(n);
        if (n % renameStride == 0 && n / renameStride < renameLinkers) {
            text += "Siehe [den Plan](../../" + encoded(planFolder + u'/' + planNames[0]) + "#ziele) und [[" +
                    planNames[0].chopped(3).toUtf8() + "|den Plan]].\n";
            g.renameAffected.push_back(path);
        }
        if ((n + 1) % moveStride == 0 && n / moveStride < folderLinkers) {
            const int inside = n % folderNotes;
            text += "Aus der Sammlung: [ein Stück](../../" + encoded(insideFolder(inside) + u'/' + insideName(inside)) + ").\n";
            g.moveAffected.push_back(path);
        }
        text += "- [ ] nachfragen\n- [x] erledigt\n";
        writeFile(g.root + u'/' + path, text);
    }
    QDir().mkpath(g.root + u'/' + planFolder);
    writeFile(g.root + u'/' + planFolder + u'/' + planNames[0], "# Plan\n\n## Ziele\n");
    QDir().mkpath(g.root + u'/' + archive);
    for (int k = 0; k < 7; ++k)
        QDir().mkpath(g.root + u'/' + collection + QStringLiteral("/Teil %1").arg(k));
    for (int k = 0; k < folderNotes; ++k) {
        const int a = (k * 7919) % notes;
        const int b = (k * 104729 + 5) % notes;
        QByteArray text = "# Stück " + QByteArray::number(k) + "\n\n" + prose;
        text += "Gehört zu [dieser](../../" + encoded(folderOf(a) + u'/' + nameOf(a)) + ") und [jener](../../" +
                encoded(folderOf(b) + u'/' + nameOf(b)) + ") Notiz, neben [[" + insideName((k + 1) % folderNotes).chopped(3).toUtf8() +
                "]].\n\n" + prose;
        const QString path = insideFolder(k) + u'/' + insideName(k);
        writeFile(g.root + u'/' + path, text);
        g.insideAffected.push_back(path);
    }
    return g;
}

// The window's models over one generated project, opened once and kept for the run.
struct Window {
    Generated generated;
    bench::ProjectWindow pane;  // the list shown, the board hidden
    Library& library = pane.library;
    Project project;
    OpenNote openNote;
    FolderWrites writes;
    WriteCheck check{project, library, writes};
    Organizer organizer{project, library, openNote, writes, pane.preferences, pane.search, check};
    std::shared_ptr<ProjectFolder> disk;
    int renamesSinceOpen = 0;

    explicit Window(Generated made) : generated(std::move(made))
    {
        auto opened = ProjectFolder::openNow(generated.root);
        if (!opened)
            std::abort();
        disk = *opened;
        project.installPort(disk);
        project.setState(ProjectState::open(QStringLiteral("Projekt"), FolderAccess::readWrite));
        library.begin(disk);
        waitUntil([&] {
            return check.canOrganize() && library.state().phase().kind() == LibraryState::Phase::Kind::ready;
        });
        settle();
    }

    // The list shows the folder the command's notes are in, as when the user gave it there.
    void showFolder(const FolderPath& folder)
    {
        library.select(Selection(FolderSelection::folder(folder)));
        QCoreApplication::processEvents();
        pane.list.viewport()->repaint();
    }

    template <typename Done> void waitUntil(const Done& done)
    {
        QElapsedTimer clock;
        clock.start();
        QTimer wake;  // the condition is looked at again even when nothing else happens
        wake.start(10);
        while (!done()) {
            if (clock.elapsed() > 600'000)
                std::abort();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    // The folder's own notices of the change come a little later and are applied too.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(400, [] {});
        while (clock.elapsed() < 400)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

std::map<int, std::unique_ptr<Window>>& windows()
{
    static std::map<int, std::unique_ptr<Window>> made;
    return made;
}

Window& window(int notes)
{
    bench::widgetApplication();
    auto& slot = windows()[notes];
    if (!slot) {
        slot = std::make_unique<Window>(generate(notes));
        // The windows' widgets close before Qt's own statics that closing uses, which the
        // first window made: handlers registered later run earlier at exit.
        static const bool closing = (std::atexit([] { windows().clear(); }), true);
        (void)closing;
    }
    return *slot;
}

// The same project opened anew in a new window, as after the program started again.
Window& reopened(int notes)
{
    auto& slot = windows()[notes];
    Generated generated = std::move(window(notes).generated);
    slot.reset();
    slot = std::make_unique<Window>(std::move(generated));
    return *slot;
}

// The longest gap between beats of a timer on the GUI thread.
class Heartbeat {
public:
    Heartbeat()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
        clock_.start();
        timer_.start();
    }
    void beat()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    double longestMs()
    {
        beat();
        return double(longest_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// What any rewrite of one file has to do: read it, write a new file beside it, flush it,
// rename it over the old one and flush the folder, as the program's replacement does.
void readAndReplace(const QString& root, const QString& relative)
{
    const QByteArray path = QFile::encodeName(root + u'/' + relative);
    const int in = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        std::abort();
    QByteArray bytes;
    char buffer[65536];
    for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    ::close(in);
    const QByteArray temporary = path + ".tmp";
    const int out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0 || ::write(out, bytes.constData(), bytes.size()) != bytes.size() || ::fsync(out) != 0)
        std::abort();
    ::close(out);
    if (::rename(temporary.constData(), path.constData()) != 0)
        std::abort();
    const QByteArray folder = QFile::encodeName(QFileInfo(root + u'/' + relative).path());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

void renameOnDisk(const QString& root, const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(root + u'/' + from).constData(), QFile::encodeName(root + u'/' + to).constData()) != 0)
        std::abort();
}

void report(benchmark::State& state, std::size_t files, double stall)
{
    state.counters["files"] = double(files);
    state.counters["stall_ms"] = stall;
}

void BM_RenameReference(benchmark::State& state)
{
    Window& w = window(int(state.range(0)));
    Generated& g = w.generated;
    for (auto _ : state) {
        for (const QString& file : g.renameAffected)
            readAndReplace(g.root, file);
        // Renamed and renamed back: the project stays as the organizer expects it.
        const QString& now = planNames[g.renames % 2];
        const QString& other = planNames[(g.renames + 1) % 2];
        renameOnDisk(g.root, planFolder + u'/' + now, planFolder + u'/' + other);
        state.PauseTiming();
        renameOnDisk(g.root, planFolder + u'/' + other, planFolder + u'/' + now);
        w.settle();
        state.ResumeTiming();
    }
    report(state, g.renameAffected.size() + 1, 0);
}

// One rename of the note the 1,000 notes link to, from the command until the library
// shows the note under its new name; false when it failed. Timed only when `timed`.
bool renameOnce(benchmark::State& state, Window& w, double& stall, bool timed = true)
{
    const auto pause = [&] {
        if (timed)
            state.PauseTiming();
    };
    const auto resume = [&] {
        if (timed)
            state.ResumeTiming();
    };
    Generated& g = w.generated;
    const NotePath from(FolderPath({planFolder}), planNames[g.renames % 2]);
    const QString to = planNames[(g.renames + 1) % 2].chopped(3);
    pause();
    w.showFolder(from.folder);
    resume();
    Heartbeat heartbeat;
    if (timed)
        PENNWICK_MEASURED_BEGIN();
    const Organizer::Task task = w.organizer.rename(ProjectItem::note(from), to);
    if (!task) {
        if (timed)
            PENNWICK_MEASURED_END();
        state.SkipWithError("the rename did not start");
        return false;
    }
    const NotePath renamed(from.folder, to + QStringLiteral(".md"));
    w.waitUntil([&] { return task->isFinished() && w.library.state().notes().contains(renamed); });
    if (timed)
        PENNWICK_MEASURED_END();
    pause();
    w.settle();
    stall = std::max(stall, heartbeat.longestMs());
    ++g.renames;
    ++w.renamesSinceOpen;
    const bool failed = w.writes.failure().has_value();
    if (failed)
        state.SkipWithError("the rename failed");
    resume();
    return !failed;
}

void reportRename(benchmark::State& state, const Window& w, double stall)
{
    report(state, w.generated.renameAffected.size() + 1, stall);
    // What the program holds once the rename is over, the plan's leftovers with it.
    state.counters["rss_mb"] = bench::settledMegabytes();
    state.counters["heap_mb"] = bench::heapMegabytes();
}

// The first rename after the project opens: each one in a window opened anew.
void BM_RenameFirstInTheWindow(benchmark::State& state)
{
    double stall = 0;
    Window* w = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        w = &reopened(int(state.range(0)));
        state.ResumeTiming();
        if (!renameOnce(state, *w, stall))
            break;
    }
    if (w)
        reportRename(state, *w, stall);
}

// A rename in a window that has renamed before.
void BM_RenameLaterInTheWindow(benchmark::State& state)
{
    Window& w = window(int(state.range(0)));
    double stall = 0;
    for (auto _ : state) {
        if (w.renamesSinceOpen == 0) {
            state.PauseTiming();
            double untimed = 0;
            const bool done = renameOnce(state, w, untimed, false);
            state.ResumeTiming();
            if (!done)
                break;
        }
        if (!renameOnce(state, w, stall))
            break;
    }
    reportRename(state, w, stall);
}

void BM_FolderMoveReference(benchmark::State& state)
{
    Window& w = window(int(state.range(0)));
    const Generated& g = w.generated;
    const QString moved = archive + u'/' + collection;
    for (auto _ : state) {
        renameOnDisk(g.root, collection, moved);
        for (const QString& file : g.insideAffected)
            readAndReplace(g.root, archive + u'/' + file);
        for (const QString& file : g.moveAffected)
            readAndReplace(g.root, file);
        state.PauseTiming();
        renameOnDisk(g.root, moved, collection);
        w.settle();
        state.ResumeTiming();
    }
    report(state, g.insideAffected.size() + g.moveAffected.size(), 0);
}

void BM_FolderMoveInTheWindow(benchmark::State& state)
{
    Window& w = window(int(state.range(0)));
    const FolderPath atTop({collection});
    const FolderPath inArchive({archive, collection});
    double stall = 0;
    bool there = false;
    for (auto _ : state) {
        const FolderPath& from = there ? inArchive : atTop;
        const FolderPath& into = there ? FolderPath::root() : FolderPath({archive});
        const FolderPath& to = there ? atTop : inArchive;
        state.PauseTiming();
        w.showFolder(from.appending(QStringLiteral("Teil 0")));
        state.ResumeTiming();
        Heartbeat heartbeat;
        const Organizer::Task task = w.organizer.moveFolder(from, into);
        if (!task) {
            state.SkipWithError("the move did not start");
            break;
        }
        w.waitUntil([&] { return task->isFinished() && w.library.state().folders().contains(to); });
        state.PauseTiming();
        w.settle();
        stall = std::max(stall, heartbeat.longestMs());
        there = !there;
        if (w.writes.failure())
            state.SkipWithError("the move failed");
        state.ResumeTiming();
    }
    report(state, w.generated.insideAffected.size() + w.generated.moveAffected.size(), stall);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(2'000)->Arg(20'000);
    if (qEnvironmentVariable("PENNWICK_BENCH_LARGE") == u"1")
        b->Arg(200'000);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(2);
}

BENCHMARK(BM_RenameReference)->Apply(sizes);
BENCHMARK(BM_RenameFirstInTheWindow)->Apply(sizes);
BENCHMARK(BM_RenameLaterInTheWindow)->Apply(sizes);
BENCHMARK(BM_FolderMoveReference)->Apply(sizes);
BENCHMARK(BM_FolderMoveInTheWindow)->Apply(sizes);

}  // namespace
