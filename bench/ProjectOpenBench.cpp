// Opening a project: the time from opening the folder to the listener's `loaded`, for
// generated projects of 2,000 notes and (with PENNWICK_BENCH_LARGE=1) 20,000 notes in
// 2,000 folders, 1-8 KB each. Reference: the least any first read does, measured in the
// same run: walking the tree, one stat of every entry and the first 4,096 bytes of every
// note, on one thread. The "cold" pair drops the page cache before each iteration and
// runs only where that is allowed (as root, outside a container that forbids it).
#include "app/project-folder/ProjectFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace pennwick;

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "pennwick-bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        auto* a = new QCoreApplication(argc, argv);
        QLoggingCategory::setFilterRules(QStringLiteral("app.corvalo.pennwick.*=false"));
        return a;
    }();
    return *app;
}

// One generated project per note count, made once and removed at exit.
const QString& project(int notes)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    static std::map<int, QString> roots;
    if (auto found = roots.find(notes); found != roots.end())
        return found->second;
    auto dir = std::make_unique<QTemporaryDir>();
    const QString root = dir->path() + QStringLiteral("/Project");
    // 50 folders at the top, 39 inside each: 2,000 folders.
    QStringList folders;
    for (int top = 0; top < 50; ++top) {
        const QString t = QStringLiteral("Area %1").arg(top);
        folders.append(t);
        for (int sub = 0; sub < 39; ++sub)
            folders.append(t + QStringLiteral("/Topic %1").arg(sub));
    }
    for (const QString& f : folders)
        QDir().mkpath(root + u'/' + f);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(1024, 8192);
    const QByteArray line = "Some words of a note, written on a day like any other.\n";
    for (int n = 0; n < notes; ++n) {
        QFile file(root + u'/' + folders[n % folders.size()] + QStringLiteral("/Note %1.md").arg(n));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        const int bytes = size(random);
        QByteArray text = QByteArrayLiteral("# Note ") + QByteArray::number(n) + "\n\n";
        while (text.size() < bytes)
            text += line;
        file.write(text.left(bytes));
    }
    made.emplace(notes, std::move(dir));
    return roots.emplace(notes, root).first->second;
}

// The floor: what any first read has to do, on one thread.
std::int64_t walk(const QByteArray& folder)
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
            read += walk(folder + '/' + entry->d_name);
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

bool dropCaches()
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    return drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2;
}

void openToLoaded(benchmark::State& state, bool cold)
{
    application();
    const QString& root = project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            if (!dropCaches()) {
                state.SkipWithError("the page cache cannot be dropped here");
                break;
            }
            state.ResumeTiming();
        }
        auto folder = ProjectFolder::openNow(root);
        if (!folder)
            std::abort();
        QObject context;
        bool loaded = false;
        auto stream = (*folder)->events();
        stream.consume(&context, [&](LibraryEvent e) {
            if (e.kind() == LibraryEvent::Kind::batch && !e.events().empty()
                && e.events().back().kind() == LibraryEvent::Kind::loaded)
                loaded = true;
        });
        while (!loaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        (*folder)->close();
    }
}

void floorWalk(benchmark::State& state, bool cold)
{
    const QByteArray root = QFile::encodeName(project(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            if (!dropCaches()) {
                state.SkipWithError("the page cache cannot be dropped here");
                break;
            }
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(walk(root));
    }
}

void BM_ProjectOpenToLoaded(benchmark::State& state) { openToLoaded(state, false); }
void BM_ProjectOpenFloor(benchmark::State& state) { floorWalk(state, false); }
void BM_ProjectOpenToLoadedCold(benchmark::State& state) { openToLoaded(state, true); }
void BM_ProjectOpenFloorCold(benchmark::State& state) { floorWalk(state, true); }

bool large() { return std::getenv("PENNWICK_BENCH_LARGE") != nullptr; }

// The floor runs first, so both warm figures find the tree in the cache.
[[maybe_unused]] const int registered = [] {
    std::vector<int> sizes{2000};
    if (large())
        sizes.push_back(20000);
    for (int notes : sizes) {
        benchmark::RegisterBenchmark("BM_ProjectOpenFloor", BM_ProjectOpenFloor)->Arg(notes)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_ProjectOpenToLoaded", BM_ProjectOpenToLoaded)->Arg(notes)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_ProjectOpenFloorCold", BM_ProjectOpenFloorCold)->Arg(notes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        benchmark::RegisterBenchmark("BM_ProjectOpenToLoadedCold", BM_ProjectOpenToLoadedCold)->Arg(notes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    }
    return 0;
}();

}  // namespace
