/*
 * Forwards fetch() to a feed made by a function in a shared module, which is looked up on the
 * first call only.
 */
#include "kit/updates/LoadedSiteFeed.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>

namespace pennwick {

QString LoadedSiteFeed::modulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" PENNWICK_SITE_FEED_MODULE);
}

LoadedSiteFeed::LoadedSiteFeed(QString path) : path_(std::move(path)) {}

// The module stays loaded: the feed's code is the module's.
LoadedSiteFeed::~LoadedSiteFeed() = default;

void LoadedSiteFeed::fetch(std::function<void(FeedResult)> done)
{
    // The flag is set before the attempt, so a failed load is not retried; later calls go straight
    // to the failure below.
    if (!std::exchange(tried_, true)) {
        // Destroying a QLibrary does not unload it, so the feed's code outlives this local.
        QLibrary module(path_);
        using Maker = UpdateFeed* (*)();
        if (const auto make = reinterpret_cast<Maker>(module.resolve(maker)))
            feed_.reset(make());
    }
    if (feed_) {
        feed_->fetch(std::move(done));
        return;
    }
    // Posted to the event loop, because UpdateFeed promises that `done` never runs inside fetch().
    QTimer::singleShot(0, [done = std::move(done)] { done(Unexpected(UpdateFailure::unreachable)); });
}

}  // namespace pennwick
