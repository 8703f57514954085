/*
 * Turns preference records into JSON and back, checks their limits and settles which of two copies
 * is kept. Reading and checking are separate steps: `decode` refuses only what has the wrong
 * shape, and the caller asks `isValid` before relying on the values. Numbers, Base64 and text are
 * each read strictly, so a damaged entry gives no record instead of a slightly different one.
 * `winner` and `==` look at the two records and nothing else.
 */
#include "kit/preferences/core/PreferenceRecord.h"

#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pennwick {

namespace {

using Json = nlohmann::json;

// A float is taken as an integer only while every integer up to it is exact in a double,
// so no lexeme is quietly read as a neighbouring number.
constexpr double largestExactDouble = 9007199254740992.0;  // 2^53

// The parser stores a non-negative integer as unsigned, and `is_number_integer` is true for those
// too, so the unsigned case must come first for its range check to count. 9223372036854775808
// gives none instead of wrapping to a negative; 2.0 gives 2 and 1.5 gives none.
std::optional<std::int64_t> signedNumber(const Json& v)
{
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= largestExactDouble)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> unsignedNumber(const Json& v)
{
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>();
    // An integer too large for 64 bits also arrives here as a float: 18446744073709551616 is far
    // above 2^53 and is refused, not rounded.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && d >= 0 && d <= largestExactDouble)
            return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;  // negative integers included
}

// Padded Base64 of the standard alphabet, nothing else.
std::optional<QByteArray> base64(const std::string& text)
{
    // Qt's decoder accepts text without its padding, so "AQ" is stopped here by its length of 2.
    // Empty text passes and gives empty bytes.
    if (text.size() % 4 != 0)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

}  // namespace

PreferenceRecord::PreferenceRecord(std::uint64_t revision, QString writer, std::optional<QByteArray> payload)
    : PreferenceRecord(currentVersion, revision, std::move(writer), std::move(payload))
{
}

// Takes the version as given, so that `decode` can hand on a version other than the current one.
PreferenceRecord::PreferenceRecord(std::int64_t version, std::uint64_t revision, QString writer,
                                   std::optional<QByteArray> payload)
    : version_(version), revision_(revision), writer_(std::move(writer)), payload_(std::move(payload))
{
}

bool PreferenceRecord::isValid() const
{
    if (version_ != currentVersion || revision_ == 0)
        return false;
    // The limit counts UTF-8 bytes, not characters: 43 signs of three bytes make 129 and are
    // refused.
    const qsizetype writerBytes = utf8::encode(writer_).size();
    if (writerBytes < 1 || writerBytes > maxWriterBytes)
        return false;
    return !payload_ || payload_->size() <= maxPayloadBytes;
}

// Compares revision, then writer, then removal, then payload bytes, and stops at the first
// difference. The result refers to one of the two operands, so it must not outlive them; on a full
// tie it is this record.
const PreferenceRecord& PreferenceRecord::winner(const PreferenceRecord& other) const
{
    if (revision_ != other.revision_)
        return revision_ > other.revision_ ? *this : other;
    if (const int order = text::compare(writer_, other.writer_); order != 0)
        return order > 0 ? *this : other;
    // A removal beats a value.
    if (!payload_)
        return *this;
    if (!other.payload_)
        return other;
    const auto& mine = *payload_;
    const auto& theirs = *other.payload_;
    // Plain `char` may be signed, which would put 0x80 below 0x7F on some platforms. A payload
    // that is the start of the other counts as the smaller.
    const bool theirsGreater = std::lexicographical_compare(
        mine.begin(), mine.end(), theirs.begin(), theirs.end(),
        [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    return theirsGreater ? other : *this;
}

std::optional<QByteArray> PreferenceRecord::encoded() const
{
    if (!utf8::isWellFormed(writer_))
        return std::nullopt;
    Json object = Json::object();
    object["version"] = version_;
    object["revision"] = revision_;
    object["writer"] = utf8::encode(writer_).toStdString();
    if (payload_)
        object["payload"] = payload_->toBase64().toStdString();
    return QByteArray::fromStdString(object.dump());
}

std::optional<PreferenceRecord> PreferenceRecord::decode(QByteArrayView json)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(json.data());
    // The last argument turns exceptions off, so bad JSON yields a discarded value that fails the
    // object test.
    const Json object = Json::parse(begin, begin + json.size(), nullptr, false);
    if (!object.is_object())
        return std::nullopt;  // a parse failure is discarded, and arrays or texts are not records

    const auto version = object.find("version");
    const auto revision = object.find("revision");
    const auto writer = object.find("writer");
    if (version == object.end() || revision == object.end() || writer == object.end())
        return std::nullopt;
    const auto versionNumber = signedNumber(*version);
    const auto revisionNumber = unsignedNumber(*revision);
    if (!versionNumber || !revisionNumber || !writer->is_string())
        return std::nullopt;
    const auto writerText = utf8::decode(QByteArray::fromStdString(writer->get<std::string>()));
    if (!writerText)
        return std::nullopt;

    std::optional<QByteArray> payload;
    // Null means the same as a missing key, a removal, while "" is a value of zero bytes.
    if (const auto p = object.find("payload"); p != object.end() && !p->is_null()) {
        if (!p->is_string())
            return std::nullopt;
        payload = base64(p->get<std::string>());
        if (!payload)
            return std::nullopt;
    }
    return PreferenceRecord(*versionNumber, *revisionNumber, *writerText, std::move(payload));
}

bool operator==(const PreferenceRecord& a, const PreferenceRecord& b)
{
    // Comparing the optionals keeps a removal distinct from an empty payload.
    return a.version_ == b.version_ && a.revision_ == b.revision_ && text::equal(a.writer_, b.writer_) &&
           a.payload_ == b.payload_;
}

}  // namespace pennwick
