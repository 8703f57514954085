#pragma once

#include "core/project-model/Paths.h"
#include "core/text/Instant.h"
#include "core/text/Json.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pennwick {

struct NoteEntry;

// The file's Finder-style label number, 0 to 7 in this order.
enum class NoteColor : std::uint8_t { none = 0, gray, green, purple, blue, yellow, red, orange };

namespace NoteColors {
const std::array<NoteColor, 8>& allCases();
std::optional<NoteColor> fromRaw(std::int64_t raw);  // none outside 0 to 7
NoteColor fromLabel(std::int64_t label);             // any other number reads as none
inline std::int64_t raw(NoteColor c) { return static_cast<std::int64_t>(c); }
// Stored and transferred as the bare label number.
inline QJsonValue toJson(NoteColor c) { return QJsonValue(static_cast<qint64>(raw(c))); }
Decoded<NoteColor> fromJson(const QJsonValue& v);
}  // namespace NoteColors

// What rows and cards show under a note's title.
class NotePreview {
public:
    enum class Kind { text, cloudOnly, unreadable };

    static NotePreview text(QString excerpt) { return NotePreview(Kind::text, std::move(excerpt)); }
    static NotePreview cloudOnly() { return NotePreview(Kind::cloudOnly, {}); }
    static NotePreview unreadable() { return NotePreview(Kind::unreadable, {}); }

    Kind kind() const { return kind_; }
    bool isText() const { return kind_ == Kind::text; }
    // The excerpt; empty unless the case is text.
    QString excerpt() const;

    std::size_t hash() const;
    void feed(Hasher& h) const;
    friend bool operator==(const NotePreview& a, const NotePreview& b);

    // What packTexts does, with the excerpt's bytes at hand.
    static void pack(std::vector<NoteEntry>& notes);

private:
    NotePreview(Kind k, const QString& t);
    Kind kind_;
    // Every note of an open project keeps its excerpt for as long as it is open: as
    // UTF-8, most text takes about half the bytes of UTF-16, held in an array of its own
    // length. Text that UTF-8 cannot carry exactly (a lone surrogate) keeps its UTF-16.
    bool utf16_ = false;
    QByteArray bytes_;
};

// What every list knows of one note without opening it. Its identity is the path.
struct NoteEntry {
    NotePath path;
    Instant modified;
    Instant created;
    NotePreview preview = NotePreview::text({});
    NoteColor color = NoteColor::none;

    NoteEntry() = default;
    // Without a creation date the modification date stands in.
    NoteEntry(NotePath p, Instant modified, std::optional<Instant> created, NotePreview preview, NoteColor color)
        : path(std::move(p)), modified(modified), created(created.value_or(modified)),
          preview(std::move(preview)), color(color)
    {
    }

    const NotePath& id() const { return path; }
    std::size_t hash() const;
    friend bool operator==(const NoteEntry& a, const NoteEntry& b);
};

// What the note list or the board shows in place of notes.
enum class NoteListMessage { loading, unreadable, empty, emptyTrash, searching, noResults };

namespace NoteListMessages {
inline constexpr std::array<NoteListMessage, 6> allCases{
    NoteListMessage::loading,   NoteListMessage::unreadable, NoteListMessage::empty,
    NoteListMessage::emptyTrash, NoteListMessage::searching, NoteListMessage::noResults};
}  // namespace NoteListMessages

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::NotePreview);
PENNWICK_STD_HASH(pennwick::NoteEntry);
