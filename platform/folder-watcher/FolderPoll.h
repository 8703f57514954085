#pragma once

#include <QByteArray>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The folders no watch covers, each with everything below it, looked at on a timer: a
// folder counts as changed when its own dates or the names, kinds, sizes and dates of its
// entries differ from the last look. A round looks at every folder once, a share of them
// at each tick, so that a large tree costs a few folders at a time rather than all at once.
class FolderPoll {
public:
    using Clock = std::chrono::steady_clock;

    // `round`: the time one round takes, and so the longest a change waits to be seen.
    FolderPoll(QByteArray root, std::chrono::milliseconds round);

    // Any thread: the folder at `relative` and everything below it is looked at from the
    // next round on.
    void add(const QByteArray& relative);
    // Any thread: every folder forgotten.
    void clear();
    // Any thread: the folders added and not taken back, as they were added.
    std::vector<QByteArray> tops() const;
    // Any thread: the folder at `relative` is no longer looked at, but as part of another.
    void remove(const QByteArray& relative);

    // The rest on the one thread that looks.
    std::optional<Clock::time_point> due() const;
    // Whether the look at `now` begins a round.
    bool beginsRound(Clock::time_point now) const;
    // Looks at the folders whose turn has come by `now`; the ones that changed since
    // they were last looked at. A folder's first look finds no change, but for a folder
    // added: what changed in it between its failed watch and that look is read then.
    std::vector<QByteArray> look(Clock::time_point now);

private:
    static constexpr int ticksPerRound = 20;

    void startRound(Clock::time_point now);
    // The folder's print, with its subfolders queued; none when it cannot be listed.
    std::optional<std::size_t> print(const QByteArray& relative);

    const QByteArray root_;
    const std::chrono::milliseconds round_;

    mutable std::mutex topsLock_;
    std::vector<QByteArray> tops_;  // folders whose watch failed, as relative paths
    bool topsChanged_ = false;

    std::unordered_map<QByteArray, std::size_t> prints_;
    std::unordered_set<QByteArray> roundTops_;
    std::unordered_set<QByteArray> seen_;  // looked at in this round
    std::vector<QByteArray> queue_;        // left to look at in this round
    std::size_t lastRound_ = 0;            // folders looked at in the last round
    std::size_t done_ = 0;                 // folders looked at in this round
    int ticksLeft_ = 0;
    Clock::time_point roundStart_{};
    std::optional<Clock::time_point> next_;
};

}  // namespace pennwick
