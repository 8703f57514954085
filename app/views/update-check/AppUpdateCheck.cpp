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
    m_settings = std::make_unique<QSettings>(options.settingsPath, QSettings::IniFormat);
    m_defaults = std::make_unique<SettingsUpdateDefaults>(*m_settings);
    std::shared_ptr<UpdateFeed> feed = options.feed ? std::move(options.feed) : std::make_shared<LoadedSiteFeed>();
    std::function<Instant()> now = options.now ? std::move(options.now) : [] {
        return Instant::fromDateTime(QDateTime::currentDateTimeUtc()).value_or(Instant{});
    };
    m_checker = new UpdateChecker(appId, options.version, std::move(feed), *m_defaults, std::move(now), this);
}

AppUpdateCheck::~AppUpdateCheck()
{
    // The checker refers to the settings; it goes first.
    delete m_checker;
}

UpdateNotifier* AppUpdateCheck::notifier() const
{
    return m_checker;
}

void AppUpdateCheck::start()
{
    if (!m_checker || m_started)
        return;
    m_started = true;
    m_checker->checkIfDue();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, m_checker, [checker = m_checker](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                checker->checkIfDue();
        });
}

UpdateCardSlot* AppUpdateCheck::makeCardSlot(const CorvaloBrand& brand, QWidget* parent) const
{
    auto* slot = new UpdateCardSlot(brand, kCardInset, parent);
    slot->setNotifier(m_checker);
    return slot;
}

} // namespace pennwick
