#pragma once

// What the project-scale benchmarks share: generated projects on disk, the parts of the
// window that show a project's notes (the list on screen, the board made but hidden, as
// the window starts), a heartbeat that finds the longest stall of the GUI thread, and the
// process's memory.

#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/MidnightClock.h"
#include "app/models/browsing/Library.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-models/Search.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <random>

namespace pennwick::bench {

inline QApplication& widgetApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "pennwick_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    // The program's log lines would bury the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("app.corvalo.pennwick.*=false"));
    return *app;
}

// Waits in the event loop for a task started on the GUI thread.
template <typename T>
T awaited(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto body = [&](QCoro::Task<T> t) -> QCoro::Task<void> { result.emplace(co_await std::move(t)); };
    auto running = body(std::move(task));
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*result);
}

inline bool large() { return std::getenv("PENNWICK_BENCH_LARGE") != nullptr; }

// Words of a multilingual project; about one word in eight is not ASCII.
inline const QStringList& projectWords()
{
    static const QStringList words = QStringLiteral(
        "the of and to in is that for it as with was on be at by this had not are but from or have an they which "
        "one you were all we when there can more if no out so what up time about into than its only other new "
        "some could these two may first then do any like my now over such our man me even most made after also "
        "plan river trip report meeting draft review portal garden budget letter autumn window "
        "caf\u00e9 r\u00e9sum\u00e9 Stra\u00dfe \u00c9cole na\u00efve M\u00fcnchen se\u00f1or cr\u00e8me "
        "\u65e5\u8a18 \u30ce\u30fc\u30c8 \u041c\u043e\u0441\u043a\u0432\u0430 \u0394\u03ad\u03bb\u03c4\u03b1")
                                     .split(u' ');
    return words;
}

// `notes` notes of 1-8 KB, ten to a folder in a tree of areas and topics (or all in the
// project folder when `flat`), made once per shape and removed at exit. A note's title
// is ASCII, accented or in another script in turn. With PENNWICK_BENCH_PROJECTS naming a
// folder, the projects are made there once and kept for later runs: making and removing
// a project of 200,000 notes takes minutes of its own.
inline const QString& generatedProject(int notes, bool flat = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> made;
    static std::map<std::pair<int, bool>, QString> roots;
    const std::pair key{notes, flat};
    if (auto found = roots.find(key); found != roots.end())
        return found->second;
    const QString kept = qEnvironmentVariable("PENNWICK_BENCH_PROJECTS");
    std::unique_ptr<QTemporaryDir> dir;
    const QString root = kept.isEmpty()
                             ? (dir = std::make_unique<QTemporaryDir>())->path() + QStringLiteral("/Project")
                             : kept + QStringLiteral("/%1%2/Project").arg(flat ? "flat" : "tree").arg(notes);
    const QString complete = root + QStringLiteral("/../complete");
    if (!kept.isEmpty() && QFile::exists(complete))
        return roots.emplace(key, root).first->second;
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    const auto folderOf = [&](int note) -> QString {
        if (flat)
            return {};
        const int folder = note / 10;
        if (folder % 40 == 0)
            return QStringLiteral("Area %1").arg(folder / 40);
        return QStringLiteral("Area %1/Topic %2").arg(folder / 40).arg(folder % 40);
    };
    const QStringList& words = projectWords();
    const QString titles[] = {QStringLiteral("Note %1"), QStringLiteral("Caf\u00e9 %1"),
                              QStringLiteral("\u65e5\u8a18 %1"), QStringLiteral("Stra\u00dfe %1")};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(1024, 8192);
    std::uniform_int_distribution<qsizetype> pick(0, words.size() - 1);
    for (int n = 0; n < notes; ++n) {
        const QString folder = folderOf(n);
        if (n % 10 == 0 && !folder.isEmpty())
            QDir().mkpath(root + u'/' + folder);
        const QString title = titles[n % 4].arg(n);
        QFile file(root + u'/' + (folder.isEmpty() ? QString() : folder + u'/') + title + QStringLiteral(".md"));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        const int bytes = size(random);
        QString text = QStringLiteral("# ") + title + QStringLiteral("\n\n");
        int column = 0;
        while (text.size() < bytes) {
            const QString& word = words[pick(random)];
            text += word;
            column += int(word.size()) + 1;
            if (column > 70) {
                text += u'\n';
                column = 0;
            } else {
                text += u' ';
            }
        }
        file.write(text.toUtf8().left(bytes));
    }
    if (dir)
        made.emplace(key, std::move(dir));
    else
        QFile(complete).open(QIODevice::WriteOnly);
    return roots.emplace(key, root).first->second;
}

// The least any first read of a project does: walking the tree, one stat of every entry
// and the first 4,096 bytes of every note, on one thread.
inline std::int64_t readEveryNoteOnce(const QByteArray& folder)
{
    std::int64_t read = 0;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    char buffer[4096];
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat s {};
        if (::fstatat(::dirfd(dir), entry->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(s.st_mode)) {
            read += readEveryNoteOnce(folder + '/' + entry->d_name);
        } else if (S_ISREG(s.st_mode)) {
            const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                read += ::read(fd, buffer, sizeof buffer);
                ::close(fd);
            }
        }
    }
    ::closedir(dir);
    return read;
}

// Ticks every few milliseconds on the GUI thread; the longest gap between two ticks, less
// the interval, is the longest time the window could not answer.
class Heartbeat {
public:
    static constexpr int intervalMs = 4;

    Heartbeat()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    // The longest stall since start, up to now.
    double stop()
    {
        tick();
        timer_.stop();
        return longest_;
    }

private:
    void tick()
    {
        const double now = double(clock_.nsecsElapsed()) / 1e6;
        longest_ = std::max(longest_, now - last_ - intervalMs);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0;
    double longest_ = 0;
};

// Megabytes of the process's resident memory: now, and the most since `resetPeak`.
inline double residentMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}
inline double settledMegabytes()
{
    ::malloc_trim(0);
    return residentMegabytes("VmRSS:");
}
inline double peakMegabytes() { return residentMegabytes("VmHWM:"); }
// Megabytes of the heap in use, in every arena: what the program holds, without the
// room the heap keeps around it.
inline double heapMegabytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
inline void resetPeak()
{
    ::malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5\n");
}

// The models and views of the window's note pane: the list shown, the board made over the
// same listing and hidden, as a window starts in the list layout.
struct ProjectWindow {
    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    Preferences preferences{PreferencesReach::shared, defaults, store, identity};
    Library library;
    Search search;
    MidnightClock clock;
    testing::RecordedActions actions;
    ShownNotes shown{library, search, preferences, clock, QStringLiteral("Project")};
    NoteListChoice choice{shown, actions};
    NoteBoardModel boardModel{shown, actions};
    NoteList list{shown, choice};
    NoteBoard board{boardModel};

    ProjectWindow()
    {
        list.resize(320, 900);
        board.resize(1000, 900);
        list.show();
        QApplication::processEvents();
    }
};

// Records when the list's viewport began to paint: the first time `wanted` held as it did,
// and how many times it painted.
class PaintClock final : public QObject {
public:
    explicit PaintClock(QAbstractScrollArea& view) : view_(view) { view_.viewport()->installEventFilter(this); }
    ~PaintClock() override { view_.viewport()->removeEventFilter(this); }

    void start(const QElapsedTimer* clock, std::function<bool()> wanted)
    {
        clock_ = clock;
        wanted_ = std::move(wanted);
        firstWanted_.reset();
    }
    std::optional<double> firstWantedMs() const { return firstWanted_; }
    int paints() const { return paints_; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++paints_;
        if (clock_ && !firstWanted_ && wanted_ && wanted_())
            firstWanted_ = double(clock_->nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QAbstractScrollArea& view_;
    const QElapsedTimer* clock_ = nullptr;
    std::function<bool()> wanted_;
    std::optional<double> firstWanted_;
    int paints_ = 0;
};

}  // namespace pennwick::bench
