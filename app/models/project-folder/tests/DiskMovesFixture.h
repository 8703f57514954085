/*
 * Gives the tests of DiskMoves short ways to build its arguments and run it. A test names paths as
 * strings; renaming() makes a relocation of them, rewriting() the link work that goes with it, and
 * relocate() hands both to a DiskMoves working on the fixture's disk. linkLines() then picks what
 * was logged about links, so that a test can check how many notes were considered and changed.
 */
#pragma once

#include "app/models/project-folder/DiskMoves.h"
#include "app/models/project-folder/tests/DiskWritingTestSupport.h"

#include "core/markdown/WikiTargets.h"

namespace pennwick::testing {

class DiskMovesFixture : public DiskWritingFixture {
protected:
    // The rewriting of `relocation` over the project's notes as they lie on disk, known
    // to the library under the given paths.
    LinkRewriting rewriting(const Relocation& relocation, const QStringList& notes, const QStringList& images = {},
                            const QStringList& skipping = {}) const
    {
        std::vector<NotePath> known;
        // The same notes twice: as a list for resolving links, and as a set for the rewriting
        // itself.
        LinkRewriting::NoteSet set;
        for (const QString& n : notes) {
            known.push_back(testpaths::note(n));
            set.insert(testpaths::note(n));
        }
        std::unordered_set<ImageFile> pictures;
        for (const QString& i : images)
            pictures.insert(testpaths::image(i));
        // Notes whose links must stay as they are, such as one with unsaved text.
        LinkRewriting::NoteSet skipped;
        for (const QString& n : skipping)
            skipped.insert(testpaths::note(n));
        return LinkRewriting(relocation, WikiTargets(known, pictures), set, skipped, {});
    }
    static Relocation renaming(std::initializer_list<std::pair<QString, QString>> moves)
    {
        Relocation::NoteMap map;
        for (const auto& [from, to] : moves)
            map.emplace(testpaths::note(from), testpaths::note(to));
        return Relocation::notes(std::move(map));
    }
    // Each note move of the relocation as one item move, as the organizer asks.
    static std::unordered_map<ProjectItem, ProjectItem> itemMoves(const Relocation& relocation)
    {
        std::unordered_map<ProjectItem, ProjectItem> moves;
        // A folder is one move however many notes lie in it, so the map gets a single entry.
        if (relocation.isFolder()) {
            moves.emplace(ProjectItem::folder(relocation.folderMove().from),
                          ProjectItem::folder(relocation.folderMove().to));
            return moves;
        }
        for (const auto& [from, to] : relocation.noteMoves())
            moves.emplace(ProjectItem::note(from), ProjectItem::note(to));
        return moves;
    }
    Expected<void, WriteFailure> relocate(const Relocation& relocation, std::optional<LinkRewriting> links,
                                          LinkSearch search = {})
    {
        // A folder relocation has no note moves to pass; the empty map gives both branches one
        // type.
        const auto noteMoves = relocation.isFolder() ? Relocation::NoteMap() : relocation.noteMoves();
        // The DiskMoves is gone after this call, so a test that asks for linksLeft() makes one of
        // its own.
        return DiskMoves(*disk, std::move(search))
            .relocate(itemMoves(relocation), {noteMoves.begin(), noteMoves.end()}, links);
    }
    std::vector<QString> linkLines() const
    {
        std::vector<QString> lines;
        for (const QString& m : log.messages(AppLog::Category::app))
            if (m.startsWith(u"links: ") || m.startsWith(u"link rewrite failed: "))
                lines.push_back(m);
        return lines;
    }
};

}  // namespace pennwick::testing
