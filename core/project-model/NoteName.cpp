/*
 * Chooses filenames for new notes and folders that differ from the given existing names by more
 * than letter case. The functions differ in how they split a name into base and extension, and
 * freeName does the numbering for them. Nothing is created or reserved, so an answer holds only
 * while the list passed in is current.
 */
#include "core/project-model/NoteName.h"

#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <QSet>

namespace pennwick {

bool operator==(const NoteCreation& a, const NoteCreation& b)
{
    return a.kind_ == b.kind_ && text::equal(a.filename_, b.filename_);
}

QString NoteName::freeName(const QString& base, const QString& extension, const QStringList& existing)
{
    QSet<QString> taken;
    taken.reserve(existing.size());
    for (const QString& name : existing)
        taken.insert(text::caseFold(name));
    // Ends: the existing names are finite, so some number is free.
    for (qint64 n = 1;; ++n) {
        // With "plan.md" and "Plan 2.md" taken, base "Plan" and extension ".md" give "Plan 3.md".
        const QString candidate = n == 1 ? base + extension : base + u' ' + QString::number(n) + extension;
        if (!taken.contains(text::caseFold(candidate)))
            return candidate;
    }
}

QString NoteName::freeFolderName(const QString& name, const QStringList& existing)
{
    return freeName(name, QString(), existing);
}

QString NoteName::freeNoteName(const QString& title, const QStringList& existing)
{
    return freeName(title, QStringLiteral(".md"), existing);
}

QString NoteName::freeFilename(const QString& filename, const QStringList& existing)
{
    const QStringView base = text::deletingPathExtension(filename);
    // Without both a base and an extension, the number goes after the whole name.
    if (text::hasPathExtension(filename) && !base.isEmpty())
        return freeName(base.toString(), u'.' + text::pathExtension(filename).toString(), existing);
    return freeName(filename, QString(), existing);
}

NoteCreation NoteName::filename(const QString& title, NoteNaming naming, const QStringList& existing)
{
    if (naming == NoteNaming::existing) {
        // The whole list is searched for .md before .markdown, so .md wins whatever the list's
        // order. The name is returned as the list spells it.
        for (const QString& extension : {QStringLiteral(".md"), QStringLiteral(".markdown")}) {
            const QString wanted = text::caseFold(title + extension);
            for (const QString& name : existing)
                if (text::caseFold(name) == wanted)
                    return NoteCreation::existing(name);
        }
    }
    return NoteCreation::create(freeNoteName(title, existing));
}

}  // namespace pennwick
