#pragma once

#include "core/text/Expected.h"
#include "kit/updates/core/UpdateFailure.h"

#include <QByteArray>

#include <functional>

namespace pennwick {

using FeedResult = Expected<QByteArray, UpdateFailure>;

// A source of update manifest bytes. The checker holds one of these, so tests and other
// sources can stand in for the download site.
class UpdateFeed {
public:
    virtual ~UpdateFeed() = default;

    // Calls `done` exactly once, from the calling thread's event loop and never from
    // within fetch() itself, with the bytes or with `unreachable` or `unreadable`.
    virtual void fetch(std::function<void(FeedResult)> done) = 0;
};

}  // namespace pennwick
