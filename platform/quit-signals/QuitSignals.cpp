/*
 * Carries a signal from its handler into the Qt event loop through a pipe: the handler writes one
 * byte, the notifier fires, and readPipe() emits each number it finds. The handler is a plain
 * function with no object, so it finds the write end in a file-wide atomic. Handlers are installed
 * last, once the pipe and notifier are ready, and are the first thing taken back.
 */
#include "platform/quit-signals/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace pennwick {

namespace {

std::atomic<int> writeEnd{-1};

// Runs wherever the signal lands: nothing here but what a handler may do.
void onSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const int fd = writeEnd.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the signals then keep their usual effect
    writeEnd.store(pipe_[1]);
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(handled); ++i)
        ::sigaction(handled[i], &action, &previous_[i]);
}

QuitSignals::~QuitSignals()
{
    if (pipe_[0] < 0)
        return;
    // From here on a new signal meets the earlier handler and no longer needs the pipe.
    for (std::size_t i = 0; i < std::size(handled); ++i)
        ::sigaction(handled[i], &previous_[i], nullptr);
    writeEnd.store(-1);
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitSignals::readPipe()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    // The non-blocking read end gives -1 once the pipe is empty, which ends the loop instead of
    // stalling the event loop.
    while ((count = ::read(pipe_[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
}

}  // namespace pennwick

#include "moc_QuitSignals.cpp"
