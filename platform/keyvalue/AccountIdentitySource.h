#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>

namespace pennwick {

// Who the shared store belongs to: an opaque token, none while no account is there.
class AccountIdentitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<QByteArray> token() = 0;

signals:
    void identityChanged();
};

}  // namespace pennwick
