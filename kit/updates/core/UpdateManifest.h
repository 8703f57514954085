#pragma once

#include "core/text/Expected.h"
#include "kit/updates/core/AppVersion.h"
#include "kit/updates/core/UpdateFailure.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>

namespace pennwick {

// What the download site publishes: the current version of each of the maker's
// applications, keyed by application id.
//
//   {"format": 1, "apps": {"pennwick": "1.3"}}
//
// Other top-level members are ignored; an entry that is not a string holding a valid
// version is dropped without failing the whole manifest.
class UpdateManifest {
public:
    static constexpr int supportedFormat = 1;
    static constexpr qsizetype byteLimit = 65'536;

    // Fails with `unreadable` (too large, not JSON, "format" or "apps" missing or of
    // the wrong type) or `unknownFormat` (a format other than 1); never `unreachable`.
    static Expected<UpdateManifest, UpdateFailure> parse(QByteArrayView bytes);

    UpdateManifest() = default;
    explicit UpdateManifest(std::map<QString, AppVersion> versions);

    // The version published for an application id, compared as canonically equivalent text.
    std::optional<AppVersion> version(QStringView app) const;
    // Keyed by the ids' composed (NFC) forms.
    const std::map<QString, AppVersion>& versions() const { return versions_; }

    friend bool operator==(const UpdateManifest&, const UpdateManifest&) = default;

private:
    std::map<QString, AppVersion> versions_;
};

}  // namespace pennwick
