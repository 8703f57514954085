/*
 * Maps label numbers to colours, stores a note's excerpt compactly, and compares and hashes
 * previews and entries. The constructor of a preview settles the encoding of its bytes once, and
 * excerpt() decodes them by the same flag. Hashing an entry feeds its path and preview into one
 * hasher.
 */
#include "core/project-model/NoteEntry.h"

#include "core/text/Text.h"

#include <QStringEncoder>

namespace pennwick {

const std::array<NoteColor, 8>& NoteColors::allCases()
{
    static const std::array<NoteColor, 8> cases{NoteColor::none,   NoteColor::gray, NoteColor::green,
                                                NoteColor::purple, NoteColor::blue, NoteColor::yellow,
                                                NoteColor::red,    NoteColor::orange};
    return cases;
}

std::optional<NoteColor> NoteColors::fromRaw(std::int64_t raw)
{
    // Must come before the cast: 7 passes, while -1 and 8 give no colour.
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return static_cast<NoteColor>(raw);
}

Decoded<NoteColor> NoteColors::fromJson(const QJsonValue& v)
{
    const auto raw = json::integer(v);
    if (!raw)
        return Unexpected(raw.error());
    const auto color = fromRaw(*raw);
    if (!color)
        return json::failure(DecodingError::Kind::dataCorrupted,
                             QStringLiteral("No colour has the label number %1.").arg(*raw));
    return *color;
}

// Unlike fromJson, which reports an unknown number as an error, this reads it as no colour: 9
// gives none.
NoteColor NoteColors::fromLabel(std::int64_t label) { return fromRaw(label).value_or(NoteColor::none); }

static_assert(sizeof(NoteEntry) == sizeof(NotePath) + 2 * sizeof(Instant) + sizeof(NotePreview),
              "a note's colour takes no room of its own");

NotePreview::NotePreview(Kind k, const QString& t) : kind_(k)
{
    if (t.isEmpty())
        return;
    utf16_ = !t.isValidUtf16();
    if (utf16_) {
        bytes_ = QByteArray(reinterpret_cast<const char*>(t.constData()), t.size() * qsizetype(sizeof(QChar)));
        return;
    }
    // Counted first, so that the one array made is of the excerpt's length: a conversion
    // reserving room for the longest encoding would leave a hole beside every note's
    // excerpt in the memory of the thread that read the folder.
    qsizetype length = 0;
    // Must match the encoder's output exactly, as the array is neither initialised nor resized
    // afterwards. Each half of a surrogate pair counts 2, for the pair's 4 bytes; the check above
    // rules out lone halves. An "a", a "€" and an emoji of one pair take 1 + 3 + 4 = 8.
    for (const QChar c : t)
        length += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    bytes_ = QByteArray(length, Qt::Uninitialized);
    QStringEncoder encoder(QStringEncoder::Utf8);
    encoder.appendToBuffer(bytes_.data(), t);
}

QString NotePreview::excerpt() const
{
    if (utf16_)
        return QString(reinterpret_cast<const QChar*>(bytes_.constData()), bytes_.size() / qsizetype(sizeof(QChar)));
    return QString::fromUtf8(bytes_);
}

void NotePreview::feed(Hasher& h) const
{
    h.add(static_cast<std::size_t>(kind_));
    // Takes the decoded excerpt, not the stored bytes, because equality leaves excerpts with
    // differing bytes to text::equal.
    if (kind_ == Kind::text)
        h.addText(excerpt());
}

std::size_t NotePreview::hash() const
{
    Hasher h;
    feed(h);
    return h.result();
}

bool operator==(const NotePreview& a, const NotePreview& b)
{
    if (a.kind_ != b.kind_)
        return false;
    // Previews of one kind other than text are equal outright; matching bytes in the same encoding
    // spare the decoding below.
    if (a.kind_ != NotePreview::Kind::text || (a.utf16_ == b.utf16_ && a.bytes_ == b.bytes_))
        return true;
    return text::equal(a.excerpt(), b.excerpt());
}

std::size_t NoteEntry::hash() const
{
    Hasher h;
    path.feed(h);
    h.add(static_cast<std::size_t>(modified.nanoseconds));
    h.add(static_cast<std::size_t>(created.nanoseconds));
    preview.feed(h);
    h.add(static_cast<std::size_t>(color));
    return h.result();
}

bool operator==(const NoteEntry& a, const NoteEntry& b)
{
    // Compares the same five fields that hash() feeds; a field hashed but not compared would let
    // equal entries hash differently.
    return a.path == b.path && a.modified == b.modified && a.created == b.created && a.preview == b.preview &&
           a.color == b.color;
}

}  // namespace pennwick
