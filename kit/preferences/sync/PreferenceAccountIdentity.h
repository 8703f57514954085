#pragma once

#include <QByteArray>

namespace pennwick {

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
