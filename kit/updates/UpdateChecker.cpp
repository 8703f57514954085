#include "kit/updates/UpdateChecker.h"

#include "kit/updates/core/DownloadSite.h"
#include "kit/updates/core/UpdateOffer.h"

#include <QCoreApplication>
#include <QPointer>

namespace pennwick {

namespace {

// The application's own identifier (its desktop file name, set by the application
// before it makes a checker) followed by ".updates"; "app.corvalo.updates" without one.
const char* updatesCategoryName()
{
    static const QByteArray name = [] {
        QString subsystem;
        if (QCoreApplication::instance())
            subsystem = QCoreApplication::instance()->property("desktopFileName").toString();
        if (subsystem.isEmpty())
            subsystem = QStringLiteral("app.corvalo");
        return (subsystem + QStringLiteral(".updates")).toUtf8();
    }();
    return name.constData();
}

bool isValidAppId(const QString& app)
{
    if (app.isEmpty())
        return false;
    for (const QChar c : app)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

std::optional<AppVersion> parseOptional(const std::optional<QString>& text)
{
    return text ? AppVersion::parse(*text) : std::nullopt;
}

}  // namespace

Q_LOGGING_CATEGORY(updatesLog, updatesCategoryName())

const QString UpdateChecker::lastAnswerKey = QStringLiteral("CorvaloUpdateLastAnswer");
const QString UpdateChecker::publishedKey = QStringLiteral("CorvaloUpdatePublished");
const QString UpdateChecker::setAsideKey = QStringLiteral("CorvaloUpdateSetAside");

UpdateChecker::UpdateChecker(QString app, const std::optional<QString>& current, std::shared_ptr<UpdateFeed> feed,
                             UpdateDefaults& defaults, std::function<Instant()> now, QObject* parent)
    : UpdateNotifier(parent), app_(std::move(app)), current_(parseOptional(current)), feed_(std::move(feed)),
      defaults_(defaults), now_(std::move(now))
{
    // The id becomes part of a download address; a caller that passes anything else
    // has a bug that must not ship.
    if (!isValidAppId(app_))
        qFatal("UpdateChecker: the application id must be lower-case ASCII letters and digits");
    if (const auto answered = defaults_.date(lastAnswerKey)) {
        last_ = UpdateSchedule::Last::answeredAt(*answered);
        // A published text is only trusted beside the date of the answer that gave it.
        published_ = parseOptional(defaults_.text(publishedKey));
    }
    refreshOffer();
}

QUrl UpdateChecker::downloadURL(const QString& app)
{
    return downloadsFolder().resolved(QUrl(app + QStringLiteral("-latest.deb")));
}

void UpdateChecker::checkIfDue()
{
    if (checking_ || !current_ || !UpdateSchedule::isDue(last_, now_()))
        return;
    // Set before the fetch starts, so a second call arriving meanwhile does nothing.
    checking_ = true;
    feed_->fetch([self = QPointer<UpdateChecker>(this)](FeedResult bytes) {
        if (!self)
            return;
        if (bytes)
            self->handleResult(UpdateManifest::parse(*bytes));
        else
            self->handleResult(Unexpected(bytes.error()));
    });
}

void UpdateChecker::handleResult(const Expected<UpdateManifest, UpdateFailure>& result)
{
    checking_ = false;
    const Instant now = now_();
    if (!result) {
        qCInfo(updatesLog, "Update check failed: %s", qUtf8Printable(toString(result.error())));
        if (result.error() == UpdateFailure::unreachable) {
            // Kept in memory only: after a relaunch the last stored answer governs.
            last_ = UpdateSchedule::Last::failedAt(now);
        } else {
            // The site answered, if uselessly; ask again only after the long wait.
            last_ = UpdateSchedule::Last::answeredAt(now);
            defaults_.setDate(lastAnswerKey, now);
        }
    } else {
        last_ = UpdateSchedule::Last::answeredAt(now);
        published_ = result->version(app_);
        defaults_.setDate(lastAnswerKey, now);
        if (published_)
            defaults_.setText(publishedKey, published_->description());
        else
            defaults_.remove(publishedKey);
    }
    refreshOffer();
}

void UpdateChecker::setAside()
{
    if (!published_)
        return;
    defaults_.setText(setAsideKey, published_->description());
    refreshOffer();
}

void UpdateChecker::refreshOffer()
{
    if (!current_)
        return;
    const auto offered = UpdateOffer::offer(published_, *current_, parseOptional(defaults_.text(setAsideKey)));
    std::optional<AvailableUpdate> next;
    if (offered)
        next = AvailableUpdate{offered->description(), downloadURL(app_)};
    if (next == available_)
        return;
    available_ = std::move(next);
    emit availableChanged();
}

}  // namespace pennwick

#include "moc_UpdateChecker.cpp"
