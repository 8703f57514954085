#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace pennwick {

// A store of preference records by storage key. Stores report nothing: a missing key
// or a value that is not bytes reads as none, and writes are fire-and-forget.
class PreferenceStorage {
public:
    virtual ~PreferenceStorage() = default;
    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual void set(const QByteArray& bytes, const QString& key) = 0;
    virtual void remove(const QString& key) = 0;
};

// What the shared store last reported as wrong.
enum class PreferenceCloudIssue { quotaExceeded, accountChanged, accountUnavailable };

// A store shared between the user's machines, which also hears of changes made elsewhere.
class PreferenceCloudStorage : public PreferenceStorage {
public:
    // Called with the storage keys changed elsewhere; empty when the store could not say.
    using ChangeHandler = std::function<void(const QSet<QString>& changedKeys)>;

    virtual void setOnExternalChange(ChangeHandler handler) = 0;
    virtual bool hasExternalChangeHandler() const = 0;
    virtual std::optional<PreferenceCloudIssue> issue() const = 0;
    // Asks the store to exchange its contents with the other machines now.
    virtual void synchronize() = 0;
};

// The account the local records belong to: one with its marker, none signed in, or a
// kit that runs on this computer alone.
class PreferenceAccountIdentity {
public:
    enum class Kind { account, unavailable, isolated };

    static PreferenceAccountIdentity account(QByteArray marker) { return {Kind::account, std::move(marker)}; }
    static PreferenceAccountIdentity unavailable() { return {Kind::unavailable, {}}; }
    static PreferenceAccountIdentity isolated() { return {Kind::isolated, {}}; }

    Kind kind() const { return kind_; }
    // The marker of an account; none otherwise.
    const QByteArray* marker() const { return kind_ == Kind::account ? &marker_ : nullptr; }

    friend bool operator==(const PreferenceAccountIdentity& a, const PreferenceAccountIdentity& b)
    {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::account || a.marker_ == b.marker_);
    }

private:
    PreferenceAccountIdentity(Kind kind, QByteArray marker) : kind_(kind), marker_(std::move(marker)) {}
    Kind kind_;
    QByteArray marker_;
};

}  // namespace pennwick
