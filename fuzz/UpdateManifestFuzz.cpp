// The download site's answer to the update check, as the bytes arrive.

#include "kit/updates/core/UpdateManifest.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>

using namespace pennwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto manifest = UpdateManifest::parse(bytes);
    if (!manifest) {
        fuzz::check(manifest.error() != UpdateFailure::unreachable, "a parse never fails as unreachable");
        return 0;
    }
    for (const auto& [app, version] : manifest->versions()) {
        fuzz::check(!version.parts().isEmpty() && version.parts().size() <= AppVersion::maxParts,
                    "a version has one to four numbers");
        // What the user is shown reads back as the same version.
        fuzz::check(AppVersion::parse(version.description()) == version, "a version reads back as itself");
        fuzz::check(manifest->version(app) == version, "each app finds its version");
    }
    (void)manifest->version(u"pennwick");
    return 0;
}
