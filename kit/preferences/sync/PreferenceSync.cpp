/*
 * Keeps each preference in step between a local store and a shared one. `write` puts a new record
 * above both copies, and `pull` compares the copies key by key, stores the winner where it is
 * missing and tells the observers. Both go through `refreshAccount` first, so records of one
 * account do not reach another. `issue_` carries trouble from one call to the next: while it is
 * set, writes stay local, and after an account change both methods do nothing for the rest of this
 * object's life.
 */
#include "kit/preferences/sync/PreferenceSync.h"

#include "core/text/Utf8.h"
#include "kit/preferences/sync/DefaultsPreferenceStorage.h"
#include "kit/preferences/sync/UbiquitousPreferenceStorage.h"
#include "platform/app-log/AppLog.h"

#include <QPointer>

#include <limits>

namespace pennwick {

namespace {

QString newIdentity() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// A writer identity that no record could carry would make every write do nothing.
bool isUsableWriter(const QString& writer)
{
    const qsizetype bytes = utf8::encode(writer).size();
    return bytes >= 1 && bytes <= PreferenceRecord::maxWriterBytes && utf8::isWellFormed(writer);
}

}  // namespace

// The order matters. Records of another account are dropped before the first pull could copy them
// to the shared store, and the exchange with other machines is asked for once that pull has put
// the local winners there.
PreferenceSync::PreferenceSync(std::shared_ptr<PreferenceStorage> local, std::shared_ptr<PreferenceCloudStorage> cloud,
                               QSet<QString> keys, QString writerID, PreferenceAccountIdentity account,
                               AccountProvider accountProvider)
    : local_(std::move(local)),
      cloud_(std::move(cloud)),
      keys_(std::move(keys)),
      writerID_(std::move(writerID)),
      account_(std::move(account)),
      accountProvider_(std::move(accountProvider))
{
    reconcileAccount();
    // The shared store may outlive this object, so the handler holds a guarded pointer that turns
    // null when the sync is destroyed.
    cloud_->setOnExternalChange([self = QPointer<PreferenceSync>(this)](const QSet<QString>& changed) {
        if (self)
            self->pull(changed);
    });
    QSet<QString> all;
    for (const auto& name : std::as_const(keys_))
        all.insert(storageKey(name));
    pull(all);
    cloud_->synchronize();
}

// The writer identity and the account marker are settled before the sync is built, because its
// constructor already pulls. `defaults` is held by reference in the storage and in the provider
// and must outlive the sync.
std::unique_ptr<PreferenceSync> PreferenceSync::shared(DefaultsStore& defaults, QSet<QString> keys,
                                                       KeyValueStore& store, AccountIdentitySource& identity)
{
    QString writer = defaults.string(writerKey).value_or(QString());
    if (!isUsableWriter(writer))
        writer = newIdentity();
    // Saved so that later launches write under the same identity.
    defaults.setString(writerKey, writer);

    QPointer<AccountIdentitySource> source(&identity);
    const auto startingAccount = accountMarker(identity.token(), defaults);
    AccountProvider provider = [source, &defaults] {
        // Once the identity source is gone there is no token, which reads as no account.
        return accountMarker(source ? source->token() : std::nullopt, defaults);
    };
    auto sync = std::make_unique<PreferenceSync>(std::make_shared<DefaultsPreferenceStorage>(defaults),
                                                 std::make_shared<UbiquitousPreferenceStorage>(store),
                                                 std::move(keys), writer, startingAccount, std::move(provider));
    // Handled in a later turn, and only while the sync exists.
    connect(&identity, &AccountIdentitySource::identityChanged, sync.get(), [s = sync.get()] { s->pull({}); },
            Qt::QueuedConnection);
    return sync;
}

// Tells three cases apart: nothing stored, a valid record, and bytes that cannot be used. Callers
// may fill an empty place but leave unreadable bytes as they are.
PreferenceSync::Stored PreferenceSync::record(const PreferenceStorage& store, const QString& name) const
{
    const auto bytes = store.data(storageKey(name));
    if (!bytes)
        return {};
    // The size is checked first, so an oversized entry is never parsed.
    if (bytes->size() > maxStoredBytes) {
        passOver(store, name);
        return {Reading::unreadable, std::nullopt};
    }
    auto decoded = PreferenceRecord::decode(*bytes);
    if (!decoded || !decoded->isValid()) {
        passOver(store, name);
        return {Reading::unreadable, std::nullopt};
    }
    return {Reading::record, std::move(decoded)};
}

void PreferenceSync::passOver(const PreferenceStorage& store, const QString& name) const
{
    // Read again at every pull and write: said once, or the log would fill with it.
    const QString where = &store == local_.get() ? QStringLiteral("local") : QStringLiteral("shared");
    // Store and name together form the mark, so the same name is reported once for each store.
    if (passedOver_.contains(where + u'/' + name))
        return;
    passedOver_.insert(where + u'/' + name);
    AppLog::app(AppLog::Level::error,
                AppLog::format(u"preference record passed over: %{public}s (%{public}s store): too large or not a record",
                               {storageKey(name), where}));
}

// Reads the local store alone. None stands for an unknown name, a missing or unreadable record and
// a removal alike; `isRemoved` picks out the last.
std::optional<QByteArray> PreferenceSync::payload(const QString& name) const
{
    if (!keys_.contains(name))
        return std::nullopt;
    const auto stored = record(*local_, name);
    if (!stored.record)
        return std::nullopt;
    return stored.record->payload();
}

void PreferenceSync::setPayload(const QByteArray& encoded, const QString& name)
{
    if (encoded.size() > PreferenceRecord::maxPayloadBytes)
        return;
    write(encoded, name);
}

void PreferenceSync::remove(const QString& name) { write(std::nullopt, name); }

bool PreferenceSync::isRemoved(const QString& name) const
{
    if (!keys_.contains(name))
        return false;
    const auto stored = record(*local_, name);
    return stored.record && stored.record->isRemoval();
}

// The handler is not called on registration. The returned id is the only way to stop it.
QUuid PreferenceSync::observe(const QString& name, Observer handler)
{
    const QUuid id = QUuid::createUuid();
    observers_.insert(id, {name, std::move(handler)});
    return id;
}

void PreferenceSync::stopObserving(const QUuid& id) { observers_.remove(id); }

// Gives up silently when the name is unknown, a copy is unreadable or no valid record can be made.
// It does not call observers for its own change.
void PreferenceSync::write(const std::optional<QByteArray>& payload, const QString& name)
{
    if (!keys_.contains(name) || writerID_.isEmpty())
        return;
    // The account may have come back since. Pulling first merges the two stores, so the new record
    // builds on the result.
    if (account_.kind() == PreferenceAccountIdentity::Kind::unavailable)
        pull({});
    // A missing account still allows a local write; a changed one does not.
    if (!refreshAccount() && issue_ != PreferenceCloudIssue::accountUnavailable)
        return;

    std::optional<PreferenceRecord> cloudRecord;
    if (issue_ != PreferenceCloudIssue::accountUnavailable) {
        auto stored = record(*cloud_, name);
        if (stored.reading == Reading::unreadable)
            return;  // never written over, here or anywhere
        cloudRecord = std::move(stored.record);
    }
    auto localStored = record(*local_, name);
    if (localStored.reading == Reading::unreadable)
        return;
    const auto& localRecord = localStored.record;

    std::optional<PreferenceRecord> base;
    if (localRecord && cloudRecord)
        base = localRecord->winner(*cloudRecord);
    else
        base = localRecord ? localRecord : cloudRecord;

    // The new revision exceeds both copies: with 4 here and 6 in the shared store, the record gets
    // 7. With no copy it gets 1, as 0 is not valid. At the maximum one more would wrap to 0, so
    // the write is dropped.
    const std::uint64_t baseRevision = base ? base->revision() : 0;
    if (baseRevision == std::numeric_limits<std::uint64_t>::max())
        return;
    const PreferenceRecord next(baseRevision + 1, writerID_, payload);
    if (!next.isValid())
        return;
    const auto bytes = next.encoded();
    if (!bytes)
        return;
    local_->set(*bytes, storageKey(name));
    // With an issue open, such as a full quota, the record stays local, and a later pull carries
    // it over if it wins.
    if (!issue_)
        cloud_->set(*bytes, storageKey(name));
}

// An empty set means every key.
void PreferenceSync::pull(const QSet<QString>& changed)
{
    // Copied before `refreshAccount` replaces it, to see below whether the account was unavailable
    // until now.
    const auto earlier = account_;
    if (!refreshAccount())
        return;

    if (const auto reported = cloud_->issue()) {
        if (*reported != PreferenceCloudIssue::accountChanged) {
            issue_ = reported;
            return;
        }
        // Without a provider, or in isolation, nothing can tell which account came in, so the
        // local records are dropped and the sync stops.
        if (!accountProvider_ || account_.kind() == PreferenceAccountIdentity::Kind::isolated) {
            issue_ = PreferenceCloudIssue::accountChanged;
            removeLocalRecords();
            return;
        }
        // With a provider the account check above has already judged the change.
    }
    if (issue_ == PreferenceCloudIssue::accountChanged)
        return;
    issue_.reset();

    // Changes may have been missed while there was no account, so its return calls for all keys
    // and not only the named ones.
    const bool everyName = earlier.kind() == PreferenceAccountIdentity::Kind::unavailable || changed.isEmpty();
    QPointer<PreferenceSync> self(this);
    // A copy, because an observer may destroy this object during the loop.
    const auto names = keys_;
    for (const auto& name : names) {
        const QString key = storageKey(name);
        if (!everyName && !changed.contains(key))
            continue;
        auto localStored = record(*local_, name);
        if (localStored.reading == Reading::unreadable)
            continue;
        auto cloudStored = record(*cloud_, name);
        if (cloudStored.reading == Reading::unreadable)
            continue;
        const auto& localRecord = localStored.record;
        const auto& cloudRecord = cloudStored.record;

        std::optional<PreferenceRecord> winner;
        if (localRecord && cloudRecord)
            winner = localRecord->winner(*cloudRecord);
        else if (localRecord || cloudRecord)
            winner = localRecord ? localRecord : cloudRecord;
        else
            continue;
        const auto bytes = winner->encoded();
        if (!bytes)
            continue;

        // Each store is written only if it differs from the winner. With revision 7 here and 5 in
        // the shared store, only the shared one changes and no observer is called; the other way
        // round, the local one changes and they are.
        if (!cloudRecord || !(*cloudRecord == *winner))
            cloud_->set(*bytes, key);
        if (localRecord && *localRecord == *winner)
            continue;
        local_->set(*bytes, key);
        // A handler may add or remove observers, so the loop runs over a copy; one removed during
        // the round can still be called in it.
        const auto observers = observers_;
        for (const auto& [observedName, handler] : observers) {
            if (observedName != name)
                continue;
            handler();
            // Tested right after each handler, before any member is touched again.
            if (!self)
                return;  // an observer let go of this sync
        }
    }
}

}  // namespace pennwick
