/*
 * Splits a note's file URL into the project folder above and the path beneath, sharing an already
 * opened folder where one matches.
 */
#include "app/models/note-document/NoteLocation.h"

#include "core/project-model/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace pennwick {

FileResult<NoteLocation> NoteLocation::forFile(const QUrl& url, const NotePath& note,
                                              const std::vector<std::shared_ptr<RootedFolder>>& known)
{
    if (!url.isLocalFile())
        return Unexpected(FileError::make(FileError::fileReadNoSuchFile, QStringLiteral("not a local file")));
    QStringList parts = QDir::cleanPath(url.toLocalFile()).split(u'/');
    QStringList below = note.folder.components;
    below.append(note.filename);
    // At least one part must remain above the note; an absolute path always gives one, the empty
    // part before its first slash.
    if (parts.size() <= below.size() || parts.mid(parts.size() - below.size()) != below)
        return Unexpected(FileError::make(FileError::fileReadNoSuchFile, QStringLiteral("the note is not in its folder")));
    QString rootPath = parts.mid(0, parts.size() - below.size()).join(u'/');
    // "/a/n.md" with the note "a/n.md" leaves only that empty part, which joins to nothing.
    if (rootPath.isEmpty())
        rootPath = QStringLiteral("/");
    // Links are resolved, so a project reached through a symbolic link still matches its known
    // folder; the result is empty when the path does not exist, which must match none.
    const QString canonical = QFileInfo(rootPath).canonicalFilePath();
    for (const auto& folder : known) {
        if (!canonical.isEmpty() && folder->canonicalPath() == canonical)
            return NoteLocation{folder, RootedPath(below)};
    }
    auto root = RootedFolder::open(rootPath);
    if (!root)
        return Unexpected(root.error());
    return NoteLocation{std::move(*root), RootedPath(below)};
}

QString NoteLocation::absolutePath() const
{
    return root->canonicalPath() + u'/' + path.description();
}

}  // namespace pennwick
