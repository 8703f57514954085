#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace pennwick {

// One preference as one store holds it: the encoded value with a write counter and the
// installation that wrote it. Two copies of a preference are settled by `winner`, which
// depends on the two records alone, so every installation that sees the same pair keeps
// the same one.
class PreferenceRecord {
public:
    static constexpr std::int64_t currentVersion = 1;
    static constexpr qsizetype maxWriterBytes = 128;
    static constexpr qsizetype maxPayloadBytes = 32768;

    // Always of the current version; a removal has no payload.
    PreferenceRecord(std::uint64_t revision, QString writer, std::optional<QByteArray> payload);

    std::int64_t version() const { return version_; }
    std::uint64_t revision() const { return revision_; }
    const QString& writer() const { return writer_; }
    const std::optional<QByteArray>& payload() const { return payload_; }
    bool isRemoval() const { return !payload_.has_value(); }

    bool isValid() const;
    // This record or `other`, whichever wins; the same answer either way round.
    const PreferenceRecord& winner(const PreferenceRecord& other) const;

    // Compact JSON; "revision" exact over the whole unsigned range, the payload in
    // padded Base64 and left out for a removal. None for a writer that is not
    // well-formed text.
    std::optional<QByteArray> encoded() const;
    // Needs "version", "revision" (not negative) and "writer" of the right JSON types;
    // "payload" may be missing or null. Other keys are ignored and the values are not
    // checked: a record of version 2 is read, and `isValid` then refuses it.
    static std::optional<PreferenceRecord> decode(QByteArrayView json);

    friend bool operator==(const PreferenceRecord& a, const PreferenceRecord& b);

private:
    PreferenceRecord(std::int64_t version, std::uint64_t revision, QString writer, std::optional<QByteArray> payload);

    std::int64_t version_;
    std::uint64_t revision_;
    QString writer_;
    std::optional<QByteArray> payload_;
};

}  // namespace pennwick
