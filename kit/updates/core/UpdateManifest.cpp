#include "kit/updates/core/UpdateManifest.h"

#include "core/text/Json.h"
#include "core/text/Text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace pennwick {

UpdateManifest::UpdateManifest(std::map<QString, AppVersion> versions)
{
    for (auto& [app, version] : versions)
        versions_.insert_or_assign(text::nfc(app), std::move(version));
}

std::optional<AppVersion> UpdateManifest::version(QStringView app) const
{
    const auto it = versions_.find(text::nfc(app));
    if (it == versions_.end())
        return std::nullopt;
    return it->second;
}

Expected<UpdateManifest, UpdateFailure> UpdateManifest::parse(QByteArrayView bytes)
{
    const auto unreadable = Unexpected(UpdateFailure::unreadable);
    // Before any decoding, so an oversized answer costs nothing to refuse.
    if (bytes.size() > byteLimit)
        return unreadable;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return unreadable;
    const QJsonObject file = document.object();

    // Both members must decode before the format is looked at: a manifest of format 2
    // whose "apps" is not an object is unreadable, not of an unknown format.
    const auto format = json::member(file, QStringLiteral("format"));
    if (!format)
        return unreadable;
    const auto formatNumber = json::integer(*format);
    if (!formatNumber)
        return unreadable;
    const auto apps = json::object(file, QStringLiteral("apps"));
    if (!apps)
        return unreadable;
    if (*formatNumber != supportedFormat)
        return Unexpected(UpdateFailure::unknownFormat);

    std::map<QString, AppVersion> versions;
    for (auto it = apps->constBegin(); it != apps->constEnd(); ++it) {
        if (!it.value().isString())
            continue;
        if (auto version = AppVersion::parse(it.value().toString()))
            versions.insert_or_assign(it.key(), std::move(*version));
    }
    return UpdateManifest(std::move(versions));
}

}  // namespace pennwick
