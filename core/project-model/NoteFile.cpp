#include "core/project-model/NoteFile.h"

#include "core/text/PathExtension.h"
#include "core/text/Text.h"

namespace pennwick {
namespace {

QString lowerExtension(QStringView filename) { return text::lowercased(text::pathExtension(filename)); }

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
    return isVisible(filename) && noteExtensions().contains(lowerExtension(filename));
}

bool NoteFile::isImage(QStringView filename)
{
    return isVisible(filename) && NoteFile::imageExtensions().contains(lowerExtension(filename));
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
