#pragma once

#include "core/text/Expected.h"
#include "platform/file-error/ErrnoErrors.h"

#include <QString>

#include <functional>

namespace pennwick {

// What a coordinated write is about to do; all of them keep others out of the item.
namespace WritingOptions {
inline constexpr unsigned none = 0;
inline constexpr unsigned forDeleting = 1;
inline constexpr unsigned forMoving = 2;
inline constexpr unsigned forMerging = 4;
inline constexpr unsigned forReplacing = 8;
inline constexpr unsigned metadataOnly = 16;
}  // namespace WritingOptions

// The coordination's own outcome; what the accessor did is the caller's to keep.
using CoordinationResult = Expected<void, PlatformError>;

// Keeps the accesses to one file or folder from overlapping. Each call runs its
// accessor once, synchronously, with the absolute path to use, after every overlapping
// access that came first has ended. Paths overlap when they are equal or one lies
// inside the other: a claim on a folder covers everything below it. Writes and moves
// exclude everything overlapping, reads only writes.
class FileCoordination {
public:
    virtual ~FileCoordination() = default;

    virtual CoordinationResult write(const QString& path, unsigned options,
                                     const std::function<void(const QString&)>& accessor) = 0;
    virtual CoordinationResult move(const QString& from, const QString& to,
                                    const std::function<void(const QString& from, const QString& to)>& accessor) = 0;
    virtual CoordinationResult read(const QString& path, const std::function<void(const QString&)>& accessor) = 0;
};

// The outcome of a coordinated step: a failure of the coordination comes first, then
// the step's own.
template <typename E>
Expected<void, E> coordinatedOutcome(const CoordinationResult& coordination, Expected<void, E> step)
{
    if (!coordination)
        return Unexpected(E(coordination.error()));
    return step;
}

}  // namespace pennwick
