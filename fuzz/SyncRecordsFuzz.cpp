// Preference records as another computer leaves them in the shared store, settled against
// this computer's own and read as the settings. The input is this computer's record, a
// line break, and the shared store's record; every setting holds the same pair.

#include "app/models/preferences/Preferences.h"
#include "core/preferences/PennwickPreferences.h"
#include "kit/preferences/core/PreferenceRecord.h"
#include "kit/preferences/sync/DefaultsPreferenceStorage.h"
#include "kit/preferences/sync/PreferenceSync.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "fuzz/FuzzInput.h"

#include <QHash>

#include <cstdint>

using namespace pennwick;

namespace {

// The handler is kept but never called, so no change arrives from outside during a run. `records`
// is public so that the target can fill the store before the sync is built, without going through
// set().
class MemoryCloud final : public PreferenceCloudStorage {
public:
    std::optional<QByteArray> data(const QString& key) const override
    {
        const auto it = records.find(key);
        // A missing key gives nullopt, while a key holding empty bytes gives an empty array; the
        // two stay distinct.
        return it == records.end() ? std::nullopt : std::optional(*it);
    }
    void set(const QByteArray& bytes, const QString& key) override { records.insert(key, bytes); }
    void remove(const QString& key) override { records.remove(key); }
    void setOnExternalChange(ChangeHandler handler) override { handler_ = std::move(handler); }
    bool hasExternalChangeHandler() const override { return bool(handler_); }
    std::optional<PreferenceCloudIssue> issue() const override { return std::nullopt; }
    void synchronize() override {}

    QHash<QString, QByteArray> records;

private:
    ChangeHandler handler_;
};

// Compares records, not bytes, so an input that spells the same record differently still passes.
// The first check aborts when nothing was encoded, which is why the result can be dereferenced
// after it.
void checkRecord(const PreferenceRecord& record)
{
    const auto encoded = record.encoded();
    fuzz::check(encoded.has_value(), "a decoded record encodes");
    fuzz::check(PreferenceRecord::decode(*encoded) == record, "a record reads back as it was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Only the first line break divides the input: "ab\ncd\nef" gives "ab" and "cd\nef". Without
    // one, the shared store is left with no records at all; with one at the very end, it holds an
    // empty record under each key.
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArrayView local = lineEnd < 0 ? input : input.first(lineEnd);
    const QByteArrayView shared = lineEnd < 0 ? QByteArrayView() : input.sliced(lineEnd + 1);

    const auto localRecord = PreferenceRecord::decode(local);
    const auto sharedRecord = PreferenceRecord::decode(shared);
    if (localRecord)
        checkRecord(*localRecord);
    if (sharedRecord)
        checkRecord(*sharedRecord);
    // Each computer settles the pair from its own side, so a winner that depended on the order
    // would leave two computers with different settings.
    if (localRecord && sharedRecord)
        fuzz::check(localRecord->winner(*sharedRecord) == sharedRecord->winner(*localRecord),
                    "the winner does not depend on the order");

    // Both stores are filled before the preferences are built, and with the raw bytes, so records
    // that do not decode reach the sync too. `defaults` is declared before `preferences` and so
    // outlives it.
    MemoryDefaultsStore defaults;
    auto cloud = std::make_shared<MemoryCloud>();
    for (const QString& name : PreferenceKeys::syncedKeys()) {
        defaults.setData(PreferenceSync::storageKey(name), local.toByteArray());
        if (lineEnd >= 0)
            cloud->records.insert(PreferenceSync::storageKey(name), shared.toByteArray());
    }
    NoAccount identity;
    const Preferences preferences(
        [&] {
            // The target keeps its own share of `cloud` to read the records afterwards. The fixed
            // writer name keeps a run repeatable.
            return std::make_unique<PreferenceSync>(std::make_shared<DefaultsPreferenceStorage>(defaults), cloud,
                                                    PreferenceKeys::syncedKeys(), QStringLiteral("this-computer"),
                                                    PreferenceAccountIdentity::isolated());
        },
        identity);
    (void)preferences.values();

    // Two readable records are settled: both stores keep the winner.
    const bool usable = localRecord && localRecord->isValid() && local.size() <= PreferenceSync::maxStoredBytes;
    // A record can decode and still be invalid or over the size limit. For such pairs nothing is
    // claimed about the stores; the run only has to get through them.
    const bool sharedUsable = sharedRecord && sharedRecord->isValid() && shared.size() <= PreferenceSync::maxStoredBytes;
    if (usable && sharedUsable) {
        const PreferenceRecord& winner = localRecord->winner(*sharedRecord);
        for (const QString& name : PreferenceKeys::syncedKeys()) {
            const QString key = PreferenceSync::storageKey(name);
            // Both stores are held to the same winner, so if the two records differ, the store
            // that had the losing one must have been overwritten by now.
            fuzz::check(PreferenceRecord::decode(*defaults.data(key)) == winner, "this computer keeps the winner");
            fuzz::check(PreferenceRecord::decode(*cloud->data(key)) == winner, "the shared store keeps the winner");
        }
    }
    return 0;
}
