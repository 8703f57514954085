#pragma once

#include "kit/preferences/sync/PreferenceCloudStorage.h"
#include "platform/keyvalue/KeyValueStore.h"

#include <QObject>
#include <QPointer>

namespace pennwick {

// The shared store over the machines' key-value store. Each change announced from
// elsewhere replaces `issue` with what its reason means (nothing but a quota violation
// or an account change is an issue) and then reaches the handler, in a later turn of
// the event loop and only while this storage still exists.
class UbiquitousPreferenceStorage final : public QObject, public PreferenceCloudStorage {
public:
    explicit UbiquitousPreferenceStorage(KeyValueStore& store);

    std::optional<QByteArray> data(const QString& key) const override;
    void set(const QByteArray& bytes, const QString& key) override;
    void remove(const QString& key) override;

    void setOnExternalChange(ChangeHandler handler) override { onExternalChange_ = std::move(handler); }
    bool hasExternalChangeHandler() const override { return bool(onExternalChange_); }
    std::optional<PreferenceCloudIssue> issue() const override { return issue_; }
    void synchronize() override;

    // What an announcement's loosely typed entries mean.
    static std::optional<PreferenceCloudIssue> issueOf(const QVariantMap& userInfo);
    static QSet<QString> changedKeysOf(const QVariantMap& userInfo);

private:
    void received(const QVariantMap& userInfo);

    ChangeHandler onExternalChange_;
    std::optional<PreferenceCloudIssue> issue_;
    QPointer<KeyValueStore> store_;
};

}  // namespace pennwick
