/*
 * Serialises overlapping file accesses between threads with one mutex, one condition variable and
 * two lists. A read, write or move turns its paths into claims, and acquire queues them in
 * waiting_ until nothing held or queued earlier conflicts, then shifts the request to held_. The
 * accessor runs with the mutex free, so it may call the coordinator again. A Held object then
 * gives the ticket back, which wakes the waiting threads to check again.
 */
#include "platform/coordination/InProcessCoordinator.h"

#include <QDir>

#include <algorithm>
#include <cerrno>

namespace pennwick {

namespace {

bool overlap(const QString& a, const QString& b)
{
    const auto inside = [](const QString& inner, const QString& outer) {
        // The character after the prefix must be a slash: "/p/ab" starts with "/p/a" but has 'b'
        // at index 4, so it is not inside. Equality is tested first, so a matching prefix is
        // shorter than inner and the index is in range. The root already ends in its slash and
        // needs its own test.
        return inner == outer || outer == u"/" || (inner.startsWith(outer) && inner.at(outer.size()) == u'/');
    };
    return inside(a, b) || inside(b, a);
}

std::optional<QString> normalised(const QString& path)
{
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return std::nullopt;
    // Works on the text alone, so the path need not exist yet, as with the target of a move.
    return QDir::cleanPath(path);
}

CoordinationResult unusable(const QString& path)
{
    return Unexpected(ErrnoErrors::fromErrno(EINVAL, ErrnoErrors::Operation::writing,
                                           QStringLiteral("cannot coordinate \"%1\": not an absolute path").arg(path)));
}

}  // namespace

InProcessCoordinator& InProcessCoordinator::shared()
{
    static InProcessCoordinator coordinator;
    return coordinator;
}

bool InProcessCoordinator::Request::conflictsWith(const Request& other) const
{
    for (const Claim& a : claims) {
        for (const Claim& b : other.claims) {
            // Two shared claims pass each other even on the same path; one exclusive side is
            // enough to conflict.
            if ((a.exclusive || b.exclusive) && overlap(a.path, b.path))
                return true;
        }
    }
    return false;
}

bool InProcessCoordinator::conflictsWithHeld(const Request& request) const
{
    return std::any_of(held_.begin(), held_.end(),
                       [&](const Request& other) { return other.owner != request.owner && other.conflictsWith(request); });
}

bool InProcessCoordinator::conflictsWithEarlier(const Request& request) const
{
    // A thread inside a claim of its own must not queue behind a request that may be
    // waiting for that very claim.
    const bool holdsOne = std::any_of(held_.begin(), held_.end(), [&](const Request& r) { return r.owner == request.owner; });
    if (holdsOne)
        return false;
    for (const Request& other : waiting_) {
        // Tickets are given out and queued under one lock, so the list is in rising order and the
        // scan can stop here.
        if (other.ticket >= request.ticket)
            break;
        if (other.conflictsWith(request))
            return true;
    }
    return false;
}

std::optional<std::uint64_t> InProcessCoordinator::acquire(std::vector<Claim> claims)
{
    // Paths are checked before a ticket is drawn, so an unusable one fails without touching the
    // queue.
    for (Claim& claim : claims) {
        auto path = normalised(claim.path);
        if (!path)
            return std::nullopt;
        claim.path = *path;
    }
    std::unique_lock guard(lock_);
    Request request{++nextTicket_, std::this_thread::get_id(), std::move(claims)};
    auto place = waiting_.insert(waiting_.end(), request);
    // The wait frees the mutex and checks both conditions again under it after each wake-up. List
    // iterators survive changes elsewhere in the list, so place stays valid meanwhile.
    changed_.wait(guard, [&] { return !conflictsWithHeld(*place) && !conflictsWithEarlier(*place); });
    held_.splice(held_.end(), waiting_, place);
    // Requests behind this one may have been waiting only for it to leave the queue.
    changed_.notify_all();
    return request.ticket;
}

void InProcessCoordinator::release(std::uint64_t ticket)
{
    {
        const std::lock_guard guard(lock_);
        // Matched by ticket, not by thread: ending a nested claim must leave the same thread's
        // outer one held.
        held_.remove_if([&](const Request& r) { return r.ticket == ticket; });
    }
    changed_.notify_all();
}

std::size_t InProcessCoordinator::waitingCount() const
{
    const std::lock_guard guard(lock_);
    return waiting_.size();
}

// The options do not affect the claim; every write is exclusive.
CoordinationResult InProcessCoordinator::write(const QString& path, unsigned,
                                               const std::function<void(const QString&)>& accessor)
{
    const auto ticket = acquire({Claim{path, true}});
    if (!ticket)
        return unusable(path);
    const Held held(*this, *ticket);
    accessor(*normalised(path));
    return {};
}

CoordinationResult InProcessCoordinator::move(const QString& from, const QString& to,
                                              const std::function<void(const QString&, const QString&)>& accessor)
{
    // Both paths at once, so two moves that cross each other cannot each hold one.
    const auto ticket = acquire({Claim{from, true}, Claim{to, true}});
    if (!ticket)
        return unusable(normalised(from) ? to : from);
    const Held held(*this, *ticket);
    accessor(*normalised(from), *normalised(to));
    return {};
}

CoordinationResult InProcessCoordinator::read(const QString& path, const std::function<void(const QString&)>& accessor)
{
    const auto ticket = acquire({Claim{path, false}});
    if (!ticket)
        return unusable(path);
    const Held held(*this, *ticket);
    accessor(*normalised(path));
    return {};
}

}  // namespace pennwick
