#pragma once

#include "core/organizing/LinkScan.h"
#include "core/project-model/NoteFile.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

namespace pennwick::testing {

// The wiki targets of notes and pictures written as "A/B/x.md" and "A/x.png".
inline WikiTargets linkProject(std::initializer_list<QString> paths)
{
    std::vector<NotePath> notes;
    std::unordered_set<ImageFile> images;
    for (const QString& p : paths) {
        if (NoteFile::isNote(testpaths::note(p).filename))
            notes.push_back(testpaths::note(p));
        else
            images.insert(testpaths::image(p));
    }
    return WikiTargets(notes, images);
}

// A note that stays where it is and whose links a relocation changes must never be
// passed over by the quick look at its bytes.
inline void expectScanFinds(const Relocation& relocation, const WikiTargets& targets, const NoteMove& move,
                            const QString& text, const std::optional<QString>& rewritten,
                            const LinkRewriting::PictureMoves* carried = nullptr)
{
    if (!rewritten || relocation.movedPath(move.from))
        return;
    LinkRewriting rewriting(relocation, targets, {}, {}, {});
    std::vector<ImageTransfer> pictures;
    if (carried)
        for (const auto& [from, to] : *carried)
            pictures.push_back(ImageTransfer{from, to});
    EXPECT_TRUE(LinkScan(rewriting, pictures).mayChange(text.toUtf8())) << "passed over: " << text.toStdString();
}

}  // namespace pennwick::testing
