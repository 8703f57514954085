#pragma once

#include "core/preferences/PreferenceValues.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/NotesLayout.h"
#include "core/project-model/Paths.h"
#include "core/text/Json.h"

#include <QJsonObject>
#include <QStringList>

#include <cstdint>
#include <optional>

// The settings as they are stored: each a small JSON object with a format version
// beside its value. A record of the wrong shape does not decode at all; one of another
// version decodes, and its look-up then answers the setting's default. `known()` is the
// value of a record of the current version that holds a value this version knows.
namespace pennwick {

struct StoredTextSize {
    static constexpr std::int64_t currentVersion = 1;
    std::int64_t version = currentVersion;
    TextSize size = TextSize::medium;

    static StoredTextSize make(TextSize size) { return {currentVersion, size}; }
    TextSize textSize() const;  // medium unless of the current version
    std::optional<TextSize> known() const;

    QJsonObject toJson() const;
    // "version" an integer and "size" one of the raw texts.
    static Decoded<StoredTextSize> fromJson(const QJsonValue& v);
    friend bool operator==(const StoredTextSize&, const StoredTextSize&) = default;
};

struct StoredExcerptLines {
    static constexpr std::int64_t currentVersion = 1;
    std::int64_t version = currentVersion;
    std::int64_t lines = 2;

    static StoredExcerptLines make(ExcerptLines lines) { return {currentVersion, ExcerptLineCounts::raw(lines)}; }
    ExcerptLines excerptLines() const;  // two unless of the current version and 0 to 3
    std::optional<ExcerptLines> known() const;

    QJsonObject toJson() const;
    static Decoded<StoredExcerptLines> fromJson(const QJsonValue& v);
    friend bool operator==(const StoredExcerptLines&, const StoredExcerptLines&) = default;
};

struct StoredDailyFolder {
    static constexpr std::int64_t currentVersion = 1;
    std::int64_t version = currentVersion;
    QStringList components;

    static StoredDailyFolder make(const FolderPath& folder) { return {currentVersion, folder.components}; }
    // The folder, when the record is of the current version and every name is one a
    // folder may have; none otherwise, not even the part before a bad name. The names
    // may come from another computer, and they become a path here.
    std::optional<FolderPath> folderPath() const;
    std::optional<FolderPath> known() const { return folderPath(); }

    QJsonObject toJson() const;
    // "components" an array of texts.
    static Decoded<StoredDailyFolder> fromJson(const QJsonValue& v);
    friend bool operator==(const StoredDailyFolder& a, const StoredDailyFolder& b);
};

struct StoredNoteFont {
    static constexpr std::int64_t currentVersion = 1;
    std::int64_t version = currentVersion;
    NoteFont font = NoteFont::system;

    static StoredNoteFont make(NoteFont font) { return {currentVersion, font}; }
    std::optional<NoteFont> noteFont() const;  // none unless of the current version
    std::optional<NoteFont> known() const { return noteFont(); }

    QJsonObject toJson() const;
    static Decoded<StoredNoteFont> fromJson(const QJsonValue& v);
    friend bool operator==(const StoredNoteFont&, const StoredNoteFont&) = default;
};

struct StoredNoteStart {
    static constexpr std::int64_t currentVersion = 1;
    std::int64_t version = currentVersion;
    NoteStart start = NoteStart::title;

    static StoredNoteStart make(NoteStart start) { return {currentVersion, start}; }
    NoteStart noteStart() const;  // title unless of the current version
    std::optional<NoteStart> known() const;

    QJsonObject toJson() const;
    static Decoded<StoredNoteStart> fromJson(const QJsonValue& v);
    friend bool operator==(const StoredNoteStart&, const StoredNoteStart&) = default;
};

}  // namespace pennwick
