#include "core/project-model/NoteFile.h"

#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {
namespace {

// Whether the name's extension, lowercased, is in `extensions`. Every name of a folder
// read is asked this, most with an ASCII extension, which is lowercased here without the
// heap; any other goes through full lowercasing, where a letter outside ASCII may
// lowercase into one inside it.
bool hasExtensionIn(QStringView filename, const QSet<QString>& extensions)
{
    const QStringView extension = text::pathExtension(filename);
    constexpr qsizetype longest = 16;
    if (extension.size() > longest)
        return extensions.contains(text::lowercased(extension));
    char16_t lower[longest];
    for (qsizetype i = 0; i < extension.size(); ++i) {
        const char16_t c = extension[i].unicode();
        if (c >= 0x80)
            return extensions.contains(text::lowercased(extension));
        lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }
    const QStringView lowered(lower, extension.size());
    return std::any_of(extensions.begin(), extensions.end(), [&](const QString& e) { return e == lowered; });
}

}  // namespace

const QSet<QString>& NoteFile::noteExtensions()
{
    // Read by the folder's worker threads, which may still be finishing a read while the
    // program ends: never destroyed.
    static const QSet<QString>* const set = new QSet<QString>{QStringLiteral("md"), QStringLiteral("markdown")};
    return *set;
}

const QSet<QString>& NoteFile::imageExtensions()
{
    // As the note extensions: never destroyed.
    static const QSet<QString>* const set = new QSet<QString>{
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"),  QStringLiteral("tiff")};
    return *set;
}

bool NoteFile::isVisible(QStringView filename) { return !filename.startsWith(u'.'); }

bool NoteFile::isNote(QStringView filename)
{
    return isVisible(filename) && hasExtensionIn(filename, noteExtensions());
}

bool NoteFile::isImage(QStringView filename)
{
    return isVisible(filename) && hasExtensionIn(filename, imageExtensions());
}

bool NoteFile::isAttachmentsFolder(QStringView name) { return text::equalIgnoringCase(name, u"Attachments"); }

std::optional<ItemKind> ItemKinds::forEntry(QStringView name, const ItemFacts& facts)
{
    if (!facts.isPlain())
        return std::nullopt;
    if (facts.isDirectory) {
        if (name.startsWith(u'.'))
            return std::nullopt;
        return ItemKind::folder;
    }
    if (!facts.isRegularFile)
        return std::nullopt;
    if (NoteFile::isNote(name))
        return ItemKind::note;
    if (NoteFile::isImage(name))
        return ItemKind::image;
    return std::nullopt;
}

}  // namespace pennwick
