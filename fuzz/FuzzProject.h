#pragma once

// A small project for the link targets: notes and pictures written "A/B/x.md" and "A/x.png",
// with names that fold together, a space, brackets and a letter with a diacritic.

#include "core/markdown/WikiTargets.h"
#include "core/project-model/NoteFile.h"
#include "core/project-model/Paths.h"

#include <QStringList>

#include <unordered_set>
#include <vector>

namespace pennwick::fuzz {

inline FolderPath folder(const QString& path)
{
    return FolderPath(path.isEmpty() ? QStringList() : path.split(u'/'));
}

inline NotePath note(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? NotePath(FolderPath::root(), path) : NotePath(folder(path.left(slash)), path.mid(slash + 1));
}

inline const WikiTargets& project()
{
    static const WikiTargets targets = [] {
        const QStringList paths{
            u"Plan.md"_qs,        u"A/Plan.md"_qs,     u"A/Index.md"_qs,         u"A/B/Deep Note.md"_qs,
            u"B/Other.md"_qs,     u"B/plan.markdown"_qs, u"Café.md"_qs,          u"Notes [1].md"_qs,
            u"A/Attachments/x.png"_qs, u"pic.jpeg"_qs, u"A/B/Diagram 2.svg"_qs,
        };
        std::vector<NotePath> notes;
        std::unordered_set<ImageFile> images;
        for (const QString& path : paths) {
            const NotePath p = note(path);
            if (NoteFile::isNote(p.filename))
                notes.push_back(p);
            else
                images.insert(ImageFile(p.folder, p.filename));
        }
        return WikiTargets(notes, images);
    }();
    return targets;
}

}  // namespace pennwick::fuzz
