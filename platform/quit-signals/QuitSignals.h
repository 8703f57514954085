#pragma once

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

namespace pennwick {

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), told in the event
// loop rather than where they interrupt: the handler only writes the signal's number into
// a pipe, and the loop reads it and emits `received`. The program then ends the way
// quitting does. One at a time; the handlers before it come back when it goes.
class QuitSignals final : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    static constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

signals:
    void received(int signal);

private:
    void readPipe();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[std::size(handled)] = {};
};

}  // namespace pennwick
