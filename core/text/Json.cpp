/*
 * Reads typed values out of JSON objects and reports a missing key, a null, a wrong type or an
 * unusable number as separate kinds of error. The readers that take a key first go through
 * member(), which settles presence and null, and then check the type. Nothing is converted between
 * types: a number in a string is refused.
 */
#include "core/text/Json.h"

#include <QVariant>

#include <cmath>

namespace pennwick::json {

Decoded<QJsonObject> object(const QJsonValue& v)
{
    if (!v.isObject())
        return failure(DecodingError::Kind::typeMismatch, QStringLiteral("Expected an object."));
    return v.toObject();
}

Decoded<QJsonValue> member(const QJsonObject& o, const QString& key)
{
    const auto it = o.constFind(key);
    if (it == o.constEnd())
        return failure(DecodingError::Kind::keyNotFound, QStringLiteral("No value for key \"%1\".").arg(key));
    // An explicit null is told apart from an absent key, and it never reaches the type checks
    // below.
    if (it->isNull())
        return failure(DecodingError::Kind::valueNotFound, QStringLiteral("Null value for key \"%1\".").arg(key));
    return QJsonValue(*it);
}

namespace {

// `test` runs before `get` because Qt's conversions return a default, such as an empty string or
// false, for a value of another type.
template <typename T, typename Test, typename Get>
Decoded<T> typed(const QJsonObject& o, const QString& key, const char* what, Test test, Get get)
{
    auto v = member(o, key);
    // The error is wrapped again because the result holds a different value type; its kind and
    // message pass through unchanged.
    if (!v)
        return Unexpected(v.error());
    if (!test(*v))
        return failure(DecodingError::Kind::typeMismatch,
                       QStringLiteral("Expected %1 for key \"%2\".").arg(QLatin1String(what), key));
    return get(*v);
}

}  // namespace

Decoded<QString> string(const QJsonObject& o, const QString& key)
{
    return typed<QString>(o, key, "a string", [](const QJsonValue& v) { return v.isString(); },
                          [](const QJsonValue& v) { return v.toString(); });
}

Decoded<QJsonArray> array(const QJsonObject& o, const QString& key)
{
    return typed<QJsonArray>(o, key, "an array", [](const QJsonValue& v) { return v.isArray(); },
                             [](const QJsonValue& v) { return v.toArray(); });
}

Decoded<QJsonObject> object(const QJsonObject& o, const QString& key)
{
    return typed<QJsonObject>(o, key, "an object", [](const QJsonValue& v) { return v.isObject(); },
                              [](const QJsonValue& v) { return v.toObject(); });
}

Decoded<bool> boolean(const QJsonObject& o, const QString& key)
{
    return typed<bool>(o, key, "a Boolean", [](const QJsonValue& v) { return v.isBool(); },
                       [](const QJsonValue& v) { return v.toBool(); });
}

// Accepts a number only if it is whole and fits in 64 bits, and never rounds.
Decoded<std::int64_t> integer(const QJsonValue& v)
{
    if (!v.isDouble())
        return failure(DecodingError::Kind::typeMismatch, QStringLiteral("Expected a number."));
    // Whole numbers are kept as 64-bit integers when read; going through a double would
    // round those beyond 2^53.
    const QVariant exact = v.toVariant();
    // For example 9007199254740993 comes back intact here, while a double would give
    // 9007199254740992.
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    // What remains is held as a double: 2.5 differs from its truncation 2 and is refused.
    const double d = v.toDouble();
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return failure(DecodingError::Kind::dataCorrupted, QStringLiteral("Expected a whole number in range."));
    // The checks above must come first, since converting an out-of-range double to an integer is
    // undefined.
    return static_cast<std::int64_t>(d);
}

Decoded<std::int64_t> integer(const QJsonObject& o, const QString& key)
{
    auto v = member(o, key);
    if (!v)
        return Unexpected(v.error());
    return integer(*v);
}

}  // namespace pennwick::json
