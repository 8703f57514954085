#pragma once

// The application's update check: one checker over the user's settings (none at all in
// the screenshot mode), asked at launch and each time the application becomes active,
// and the place above the main view where its offer shows as a card.
//
//   AppUpdateCheck updates;                          // beside the window's model
//   updates.start();                                 // once the window is shown
//   column->insertWidget(0, updates.makeCardSlot(appBrand));   // above the main view

#include "core/text/Instant.h"
#include "kit/ui/Brand.h"

#include <QObject>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pennwick {

class UpdateCardSlot;
class UpdateChecker;
class UpdateFeed;
class UpdateNotifier;
class SettingsUpdateDefaults;

class AppUpdateCheck : public QObject {
public:
    // The key of this application in the site's manifest and the stem of its download.
    static const QString appId;
    // The card's inset from the window's edges and from the main view.
    static constexpr int kCardInset = 16;

    struct Options {
        // The user's settings file, where the site's last answer and the set-aside version live.
        QString settingsPath;
        // The running version; none (or an invalid text) never checks and never offers.
        std::optional<QString> version;
        // Launched for screenshots: no checker, no card, no request.
        bool screenshotMode = false;
        // Where the manifest comes from; none is the download site the build names.
        std::shared_ptr<UpdateFeed> feed;
        // The clock; none is the system's.
        std::function<Instant()> now;
    };

    // What a normal launch uses: the standard settings file, the application's version
    // and the screenshot mode read from the launch arguments.
    static Options launchOptions();

    explicit AppUpdateCheck(Options options = launchOptions(), QObject* parent = nullptr);
    ~AppUpdateCheck() override;

    // None in the screenshot mode.
    UpdateNotifier* notifier() const;

    // Asks whether a check is due now, and again every time the application becomes
    // active; the checker's schedule decides whether anything is fetched.
    void start();

    // Shows the offer, inset by kCardInset, and nothing while none is offered; always
    // empty in the screenshot mode.
    UpdateCardSlot* makeCardSlot(const CorvaloBrand& brand, QWidget* parent = nullptr) const;

private:
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<SettingsUpdateDefaults> defaults_;
    UpdateChecker* checker_ = nullptr;
    bool started_ = false;
};

} // namespace pennwick
