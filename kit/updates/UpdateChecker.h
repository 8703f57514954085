#pragma once

#include "core/text/Instant.h"
#include "kit/ui/update-notifier/UpdateNotifier.h"
#include "kit/updates/UpdateDefaults.h"
#include "kit/updates/UpdateFeed.h"
#include "kit/updates/core/AppVersion.h"
#include "kit/updates/core/UpdateManifest.h"
#include "kit/updates/core/UpdateSchedule.h"

#include <QLoggingCategory>

#include <functional>
#include <memory>
#include <optional>

namespace pennwick {

Q_DECLARE_LOGGING_CATEGORY(updatesLog)

// Decides when to ask the download site for the manifest, remembers its answer across
// launches, and offers a newer published version. Checks start only from checkIfDue()
// (at launch and when the application becomes active); there is no timer. At most
// one check runs at a time.
class UpdateChecker final : public UpdateNotifier {
    Q_OBJECT
public:
    // Keys of the checker's entries in the user's settings.
    static const QString lastAnswerKey;   // date of the site's last answer
    static const QString publishedKey;    // version text the site last published for the app
    static const QString setAsideKey;     // version text the user set aside

    // `app` must be lower-case ASCII letters and digits; anything else stops the
    // program. Without a valid `current` version the checker never checks or offers.
    UpdateChecker(QString app, const std::optional<QString>& current, std::shared_ptr<UpdateFeed> feed,
                  UpdateDefaults& defaults, std::function<Instant()> now, QObject* parent = nullptr);

    // Where the download of `app` lies: the downloads folder, the id and "-latest.deb".
    static QUrl downloadURL(const QString& app);

    std::optional<AvailableUpdate> available() const override { return available_; }
    void checkIfDue() override;
    void setAside() override;

    bool isChecking() const { return checking_; }
    const UpdateSchedule::Last& last() const { return last_; }

private:
    void handleResult(const Expected<UpdateManifest, UpdateFailure>& result);
    void refreshOffer();

    std::optional<AvailableUpdate> available_;
    QString app_;
    std::optional<AppVersion> current_;
    std::shared_ptr<UpdateFeed> feed_;
    UpdateDefaults& defaults_;
    std::function<Instant()> now_;
    UpdateSchedule::Last last_;
    bool checking_ = false;
    std::optional<AppVersion> published_;
};

}  // namespace pennwick
