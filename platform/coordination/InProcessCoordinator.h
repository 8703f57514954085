#pragma once

#include "platform/coordination/FileCoordination.h"

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pennwick {

// Coordination among the threads of this process: the folder's writes and the open
// note's reads and saves. Other programs are not coordinated (Linux has no shared
// service for it). Claims are granted in the order they are asked for, so a stream of
// readers cannot starve a writer; a thread that already holds a claim may take an
// overlapping one inside it without waiting for itself.
class InProcessCoordinator final : public FileCoordination {
public:
    static InProcessCoordinator& shared();

    CoordinationResult write(const QString& path, unsigned options,
                             const std::function<void(const QString&)>& accessor) override;
    CoordinationResult move(const QString& from, const QString& to,
                            const std::function<void(const QString& from, const QString& to)>& accessor) override;
    CoordinationResult read(const QString& path, const std::function<void(const QString&)>& accessor) override;

    // How many requests are waiting for a claim now; lets tests see a request blocked.
    std::size_t waitingCount() const;

private:
    struct Claim {
        QString path;
        bool exclusive = false;
    };
    struct Request {
        std::uint64_t ticket = 0;
        std::thread::id owner;
        std::vector<Claim> claims;
        bool conflictsWith(const Request& other) const;
    };
    // Gives the claims back when the accessor is done, however it ends.
    struct Held {
        InProcessCoordinator& coordinator;
        std::uint64_t ticket;
        ~Held() { coordinator.release(ticket); }
    };

    // Takes the claims, waiting while they conflict; none when a path is unusable.
    std::optional<std::uint64_t> acquire(std::vector<Claim> claims);
    void release(std::uint64_t ticket);
    bool conflictsWithHeld(const Request& request) const;
    bool conflictsWithEarlier(const Request& request) const;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::uint64_t nextTicket_ = 0;
    std::list<Request> held_;
    std::list<Request> waiting_;
};

}  // namespace pennwick
