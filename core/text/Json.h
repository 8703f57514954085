#pragma once

#include "core/text/Decoded.h"
#include "core/text/Expected.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>

namespace pennwick {

// Why a stored or transferred JSON value could not be decoded.
struct DecodingError {
    enum class Kind { typeMismatch, keyNotFound, valueNotFound, dataCorrupted };
    Kind kind = Kind::dataCorrupted;
    QString description;
    friend bool operator==(const DecodingError&, const DecodingError&) = default;
};

namespace json {

inline Unexpected<DecodingError> failure(DecodingError::Kind kind, QString description)
{
    return Unexpected(DecodingError{kind, std::move(description)});
}

// Strict readers: a missing key or a value of another type fails.
Decoded<QJsonObject> object(const QJsonValue& v);
Decoded<QJsonValue> member(const QJsonObject& o, const QString& key);
Decoded<QString> string(const QJsonObject& o, const QString& key);
Decoded<QJsonArray> array(const QJsonObject& o, const QString& key);
Decoded<QJsonObject> object(const QJsonObject& o, const QString& key);
Decoded<bool> boolean(const QJsonObject& o, const QString& key);
// Only numbers with an integral value inside the 64-bit range; 1.5 and "1" fail.
Decoded<std::int64_t> integer(const QJsonValue& v);
Decoded<std::int64_t> integer(const QJsonObject& o, const QString& key);

}  // namespace json
}  // namespace pennwick
