#pragma once

#include "core/project-model/NoteColor.h"
#include "core/project-model/NoteListMessage.h"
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

// What rows and cards show under a note's title.
class NotePreview {
public:
    enum class Kind : std::uint8_t { text, cloudOnly, unreadable };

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
    // Every note of an open project keeps its excerpt for as long as it is open: as
    // UTF-8, most text takes about half the bytes of UTF-16, held in an array of its own
    // length. Text that UTF-8 cannot carry exactly (a lone surrogate) keeps its UTF-16.
    QByteArray bytes_;
    // Last, so that the bytes after them are free for the entry's colour.
    Kind kind_;
    bool utf16_ = false;
};

// What every list knows of one note without opening it. Its identity is the path.
struct NoteEntry {
    NotePath path;
    Instant modified;
    Instant created;
    // The colour lies in the preview's last bytes, which would otherwise be padding: the
    // library keeps an entry for every note, and a colour of its own would add eight
    // bytes to each.
    [[no_unique_address]] NotePreview preview = NotePreview::text({});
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

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::NotePreview);
PENNWICK_STD_HASH(pennwick::NoteEntry);
