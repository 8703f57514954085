#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace pennwick {

// Rules on single file names.
namespace NoteFile {
const QSet<QString>& noteExtensions();  // "md", "markdown"
bool isNote(QStringView filename);
bool isImage(QStringView filename);
bool isVisible(QStringView filename);
bool isAttachmentsFolder(QStringView name);
// The one set of image extensions, compared with a lower-cased extension.
const QSet<QString>& imageExtensions();
}  // namespace NoteFile

// What the file system says of one directory entry.
struct ItemFacts {
    bool isDirectory = false;
    bool isRegularFile = false;
    bool isPackage = false;  // never true on this platform's disks; kept for the in-memory folder
    bool isSymbolicLink = false;

    bool isPlain() const { return !isPackage && !isSymbolicLink; }
    friend bool operator==(const ItemFacts&, const ItemFacts&) = default;
};

enum class ItemKind { note, image, folder };

namespace ItemKinds {
// What a directory entry is to the project; none when the project ignores it.
std::optional<ItemKind> forEntry(QStringView name, const ItemFacts& facts);
}  // namespace ItemKinds

}  // namespace pennwick
