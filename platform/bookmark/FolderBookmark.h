#pragma once

#include "core/text/Expected.h"
#include "platform/file-error/ErrnoErrors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace pennwick::FolderBookmark {

// Where bookmark bytes lead: the folder's path now, and whether the bytes should be
// made again (the folder was renamed, or another folder now sits at the stored path).
struct Resolved {
    QString path;
    bool stale = false;
    friend bool operator==(const Resolved&, const Resolved&) = default;
};

// For tests: an errno the look-up of a path answers with, or 0 to let the system answer.
using Faults = std::function<int(const QString& path)>;

// Bytes that name the folder: its canonical path, its name and its identity on disk.
Expected<QByteArray, PlatformError> make(const QString& folderPath);

// The folder's name as the bytes carry it, readable without resolving them.
std::optional<QString> storedName(QByteArrayView bytes);

// The folder the bytes name. A folder renamed within its parent is found again; one
// moved anywhere else cannot be, and counts as no such file, like a deleted one. Bytes
// that are not a bookmark fail outside the file errors' domain.
Expected<Resolved, PlatformError> resolve(QByteArrayView bytes, const Faults& faults = {});

}  // namespace pennwick::FolderBookmark
