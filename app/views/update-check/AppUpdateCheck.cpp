/*
 * Joins an update checker to a settings file, a feed and a clock, and decides when it is asked.
 * The constructor fills in a feed and a clock where the options give none. In the screenshot mode
 * it builds nothing, so the other methods have to work with a null checker. The settings, the
 * defaults over them and the checker are built in that order and each relies on the one before.
 */
#include "app/views/update-check/AppUpdateCheck.h"

#include "kit/ui/Snapshot.h"
#include "kit/ui/UpdateCardSlot.h"
#include "kit/updates/LoadedSiteFeed.h"
#include "kit/updates/UpdateChecker.h"
#include "kit/updates/SettingsUpdateDefaults.h"
#include "platform/defaults/SettingsDefaultsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>

namespace pennwick {

const QString AppUpdateCheck::appId = QStringLiteral("pennwick");

AppUpdateCheck::Options AppUpdateCheck::launchOptions()
{
    Options options;
    options.settingsPath = SettingsDefaultsStore::standardPath();
    const QString version = QCoreApplication::applicationVersion();
    // An empty version stays unset instead of being passed on as a version.
    if (!version.isEmpty())
        options.version = version;
    options.screenshotMode = CorvaloSnapshot::isActive();
    return options;
}

AppUpdateCheck::AppUpdateCheck(Options options, QObject* parent)
    : QObject(parent)
{
    // The screenshot mode must not touch the user's settings or the network.
    if (options.screenshotMode)
        return;
    settings_ = std::make_unique<QSettings>(options.settingsPath, QSettings::IniFormat);
    defaults_ = std::make_unique<SettingsUpdateDefaults>(*settings_);
    std::shared_ptr<UpdateFeed> feed = options.feed ? std::move(options.feed) : std::make_shared<LoadedSiteFeed>();
    std::function<Instant()> now = options.now ? std::move(options.now) : [] {
        return Instant::fromDateTime(QDateTime::currentDateTimeUtc()).value_or(Instant{});
    };
    checker_ = new UpdateChecker(appId, options.version, std::move(feed), *defaults_, std::move(now), this);
}

// Left to the QObject base, this child would be deleted only after the members it refers to were
// gone.
AppUpdateCheck::~AppUpdateCheck()
{
    // The checker refers to the settings; it goes first.
    delete checker_;
}

UpdateNotifier* AppUpdateCheck::notifier() const
{
    return checker_;
}

void AppUpdateCheck::start()
{
    if (!checker_ || started_)
        return;
    started_ = true;
    checker_->checkIfDue();
    // With the checker as context, the connection ends when the checker is deleted, so the
    // captured pointer is not used afterwards.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, checker_, [checker = checker_](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                checker->checkIfDue();
        });
}

UpdateCardSlot* AppUpdateCheck::makeCardSlot(const CorvaloBrand& brand, QWidget* parent) const
{
    auto* slot = new UpdateCardSlot(brand, kCardInset, parent);
    slot->setNotifier(checker_);
    return slot;
}

} // namespace pennwick
