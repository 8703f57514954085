#pragma once

#include "core/text/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace pennwick {

// The notes as a list beside the open note, or as a board of cards.
enum class NotesLayout { list, board };

namespace NotesLayouts {
inline constexpr std::array<NotesLayout, 2> allCases{NotesLayout::list, NotesLayout::board};
QString rawValue(NotesLayout layout);  // "list", "board"
// Exactly "list" or "board", letter case counting.
std::optional<NotesLayout> fromRaw(QStringView raw);
}  // namespace NotesLayouts

// The layout the window opens with, as the preferences store it.
struct StoredNotesLayout {
    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion;
    QString layout;

    static StoredNotesLayout make(NotesLayout layout);
    // The board only for a version-1 record holding exactly "board"; the list otherwise.
    NotesLayout notesLayout() const;
    // The layout of a version-1 record holding exactly "list" or "board"; none otherwise.
    std::optional<NotesLayout> known() const;

    QJsonObject toJson() const;
    // {"version": 1, "layout": "board"}, the keys in this order.
    QByteArray encoded() const;
    // Both keys are required, "version" an integer and "layout" a text.
    static Decoded<StoredNotesLayout> fromJson(const QJsonValue& v);

    friend bool operator==(const StoredNotesLayout& a, const StoredNotesLayout& b);
};

}  // namespace pennwick
