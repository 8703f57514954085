#pragma once

// Second programs for tests: outside writers, other users, processes without a privilege.

#include "platform/rooted-fs/RootedFolder.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pennwick::testing {

// Forks once every other thread of this process is asleep. A child is a copy of one
// thread of a threaded program: a lock another thread held at that moment stays held in
// the child for ever, and the sanitizers' allocator takes no care of that across a fork,
// so a child that allocates can hang on a lock of a thread that was freeing memory. A
// thread busy for longer than a few seconds is not waited for.
inline pid_t forkWhenOthersSleep()
{
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    struct timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (int calm = 0;;) {
        bool asleep = true;
        if (DIR* tasks = ::opendir("/proc/self/task")) {
            while (const dirent* entry = ::readdir(tasks)) {
                const pid_t task = static_cast<pid_t>(std::atoi(entry->d_name));
                if (task <= 0 || task == self)
                    continue;
                char path[64];
                std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(task));
                char stat[512] = {};
                const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;  // ended meanwhile
                const ssize_t length = ::read(fd, stat, sizeof stat - 1);
                ::close(fd);
                // The state follows the name, which ends with the last ')'.
                const char* state = length > 0 ? std::strrchr(stat, ')') : nullptr;
                if (state != nullptr && state[1] == ' ' && state[2] != 'S' && state[2] != 'Z')
                    asleep = false;
            }
            ::closedir(tasks);
        }
        // Asleep twice in a row, a short while apart, and forked right after the second look.
        calm = asleep ? calm + 1 : 0;
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (calm == 2 || now.tv_sec - start.tv_sec > 5)
            break;
        ::usleep(asleep ? 200 : 1000);
    }
    return ::fork();
}

// A child process started with `work`, a second program as far as the file system can
// tell. Only system calls belong in `work`: the child is a copy of a threaded program.
inline pid_t startProcess(const std::function<int()>& work)
{
    const pid_t child = forkWhenOthersSleep();
    if (child == 0)
        ::_exit(work());
    return child;
}

// Waits for a child: its exit status, or 128 and the signal that ended it.
inline int waitForProcess(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int inAnotherProcess(const std::function<int()>& work) { return waitForProcess(startProcess(work)); }

constexpr uid_t nobody = 65534;

// In a child: gives up root for the user and group nobody, with no other groups.
inline bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0
           && ::setresuid(nobody, nobody, nobody) == 0;
}

// In a child: gives up one capability, as a program run without it.
inline bool dropCapability(int capability)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const auto bit = ~(std::uint32_t(1) << (capability % 32));
    data[capability / 32].effective &= bit;
    data[capability / 32].permitted &= bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Watches a folder for the saves' temporary files from the moment it is made, so a child
// started afterwards sees every one that appears.
class SaveWatch {
public:
    explicit SaveWatch(const QByteArray& folder) : fd_(::inotify_init1(IN_CLOEXEC))
    {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.constData(), IN_CREATE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SaveWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    bool isValid() const { return fd_ >= 0; }

    // Blocks until a save's temporary file appears: its name; empty when the watch failed.
    QByteArray next()
    {
        for (;;) {
            if (at_ >= length_) {
                length_ = ::read(fd_, buffer_, sizeof buffer_);
                at_ = 0;
                if (length_ <= 0)
                    return {};
            }
            const auto* event = reinterpret_cast<const inotify_event*>(buffer_ + at_);
            at_ += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const QByteArray name(event->len > 0 ? event->name : "");
            if (RootedFolder::isSaveLeftoverName(name))
                return name;
        }
    }

private:
    int fd_ = -1;
    alignas(inotify_event) char buffer_[4096];
    ssize_t length_ = 0;
    ssize_t at_ = 0;
};

// Waits until the coarse clock that stamps file changes has moved past the file's
// status-change time, so that the next change of the file gets another one.
inline void waitPastStatusTime(const QByteArray& file)
{
    struct statx s {};
    if (::statx(AT_FDCWD, file.constData(), AT_SYMLINK_NOFOLLOW, STATX_CTIME, &s) != 0)
        return;
    for (;;) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > s.stx_ctime.tv_sec
            || (now.tv_sec == s.stx_ctime.tv_sec && now.tv_nsec > static_cast<long>(s.stx_ctime.tv_nsec)))
            return;
        ::sched_yield();
    }
}

}  // namespace pennwick::testing
