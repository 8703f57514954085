#pragma once

#include "kit/updates/UpdateFeed.h"

#include <QString>

#include <memory>

namespace pennwick {

// The download site's feed, from the shared module that holds it and the network code it
// needs. Loading the network libraries costs a start a good part of its time before the
// first picture, and the site is asked only later, so the module is loaded on the first
// fetch. A module that cannot be loaded fails every fetch as `unreachable`.
class LoadedSiteFeed final : public UpdateFeed {
public:
    // The module next to the program as it is installed and as it is built.
    static QString modulePath();
    // The name of the function in the module that makes the feed (with `new`).
    static constexpr const char* maker = "pennwick_make_site_feed";

    explicit LoadedSiteFeed(QString path = modulePath());
    ~LoadedSiteFeed() override;

    void fetch(std::function<void(FeedResult)> done) override;

private:
    QString path_;
    bool tried_ = false;
    std::unique_ptr<UpdateFeed> feed_;
};

}  // namespace pennwick
