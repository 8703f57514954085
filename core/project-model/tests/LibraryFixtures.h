/*
 * Builds library events and states for the tests, and checks a state against answers worked out
 * independently. The builders feed stateAfter, which applies events one by one to a fresh state.
 * The recomputed tree and the index check then read that state through its public accessors and
 * rebuild the same facts from the plain folders and notes. None of the helpers changes a state
 * passed to it, so the checks can run after every event.
 */
#pragma once

// Small builders for library events: paths are written "a/b", the root is "".

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/LibraryState.h"

#include "core/project-model/NoteFile.h"
#include "core/text/LocalizedOrder.h"
#include "testing/ProjectPaths.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pennwick::fixtures {

using testpaths::folder;
using testpaths::image;
// `note` here builds a whole entry; the bare path is `notePath`.
inline NotePath notePath(const QString& path) { return testpaths::note(path); }

// Equal arguments build equal entries, so reading the same note twice is no change. Pass another
// date or excerpt to make an edit.
inline NoteEntry note(const QString& path, std::int64_t modified = 1, const QString& excerpt = {})
{
    return NoteEntry(notePath(path), Instant::fromSeconds(modified), std::nullopt, NotePreview::text(excerpt),
                     NoteColor::none);
}

// Folders are given as names of direct children, but notes and images carry their full paths: a/b
// is listed under a as "b", and its note as "a/b/1.md".
inline LibraryEvent listing(const QString& path, QStringList folders, std::vector<NoteEntry> notes = {},
                            std::vector<ImageFile> images = {})
{
    return LibraryEvent::folderRead(folder(path), FolderContents{std::move(folders), std::move(notes), std::move(images)});
}

// The tree as text: "a(b c) d" for a holding b and c, beside d.
inline std::string treeText(const std::vector<FolderNode>& nodes)
{
    std::string out;
    for (const FolderNode& node : nodes) {
        if (!out.empty())
            out += ' ';
        // Only the last component is printed, so each node needs a path with at least one.
        out += node.path().components.last().toStdString();
        if (node.hasChildren())
            out += '(' + treeText(node.children()) + ')';
    }
    return out;
}

}  // namespace pennwick::fixtures

namespace pennwick {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// FolderNode and not in fixtures.
inline void PrintTo(const FolderNode& node, std::ostream* os) { *os << fixtures::treeText({node}); }
}  // namespace pennwick

namespace pennwick::fixtures {

// The folder tree worked out from scratch from the folders and notes alone, the slow
// and obvious way, to hold the state's own tree against.
inline std::pair<std::vector<FolderNode>, bool> recomputedNodes(const LibraryState& state, const FolderPath& parent)
{
    std::vector<FolderPath> children;
    for (const FolderPath& f : state.folders())
        if (!f.isRoot() && *f.parent() == parent)
            children.push_back(f);
    std::stable_sort(children.begin(), children.end(), [&](const FolderPath& a, const FolderPath& b) {
        return text::localizedStandardCompare(a.components.last(), b.components.last(), state.collationLocale()) < 0;
    });
    std::vector<FolderNode> nodes;
    bool holdsNotes = false;
    for (const FolderPath& child : children) {
        // The flag tells whether any folder beneath child holds notes; notes in child itself are
        // not covered by it and are looked up next.
        auto [below, belowHoldsNotes] = recomputedNodes(state, child);
        const bool ownNotes = std::any_of(state.notes().begin(), state.notes().end(),
                                          [&](const auto& n) { return n.first.folder == child; });
        // An attachments folder is hidden unless it or a folder below it holds a note. With a note
        // in Attachments/x, the flag passes up from x and Attachments is shown.
        bool shown = !NoteFile::isAttachmentsFolder(child.components.last());
        if (belowHoldsNotes || ownNotes) {
            holdsNotes = true;
            shown = true;
        }
        // A hidden folder takes its subtree with it, since below is then dropped.
        if (shown)
            nodes.emplace_back(child, std::move(below));
    }
    return {std::move(nodes), holdsNotes};
}

inline std::vector<FolderNode> recomputedTree(const LibraryState& state)
{
    return recomputedNodes(state, FolderPath::root()).first;
}

// Every key of the per-folder indexes stands for a known item, and every known item is
// listed under its folder.
inline void expectIndexesAgree(const LibraryState& s)
{
    // Each indexed entry must be known, and the totals must match. Together these also catch a
    // known note that the index lacks.
    std::size_t indexedNotes = 0;
    for (const auto& [folder, names] : s.notesIn()) {
        EXPECT_FALSE(names.empty()) << folder.description().toStdString();
        for (const NoteEntry& entry : names) {
            EXPECT_EQ(entry.path.folder, folder) << entry.path.description().toStdString();
            const NotePath p(folder, entry.path.filename);
            EXPECT_TRUE(s.notes().contains(p)) << p.description().toStdString();
            // Compares addresses, not values: the lookup must return the very entry the folder
            // index holds, not an equal copy.
            EXPECT_EQ(s.notes().find(p), &entry) << p.description().toStdString();
        }
        indexedNotes += names.size();
    }
    EXPECT_EQ(indexedNotes, s.notes().size());
    std::size_t indexedImages = 0;
    for (const auto& [folder, images] : s.imagesIn()) {
        EXPECT_FALSE(images.empty());
        for (const ImageFile& i : images)
            EXPECT_TRUE(s.images().contains(i) && i.folder == folder);
        indexedImages += images.size();
    }
    EXPECT_EQ(indexedImages, s.images().size());
    std::size_t indexedFolders = 0;
    for (const auto& [folder, children] : s.foldersIn()) {
        EXPECT_FALSE(children.empty());
        EXPECT_TRUE(s.folders().contains(folder));
        for (const FolderPath& c : children)
            EXPECT_TRUE(s.folders().contains(c) && *c.parent() == folder);
        indexedFolders += children.size();
    }
    // The root is a known folder but nobody's child, hence the one extra.
    EXPECT_EQ(indexedFolders + 1, s.folders().size());
    for (const auto& [path, entry] : s.notes())
        EXPECT_TRUE(s.folders().contains(path.folder)) << path.description().toStdString();
    for (const FolderPath& f : s.unreadable())
        EXPECT_TRUE(s.folders().contains(f));
    for (const FolderPath& f : s.folders()) {
        std::vector<FolderPath> children;
        // A folder without children has no key in the index, so the expected list stays empty.
        if (auto it = s.foldersIn().find(f); it != s.foldersIn().end())
            children.assign(it->second.begin(), it->second.end());
        std::sort(children.begin(), children.end(), [&](const FolderPath& a, const FolderPath& b) {
            return text::localizedStandardCompare(a.components.last(), b.components.last(), s.collationLocale()) < 0;
        });
        EXPECT_EQ(s.subfolders(f), children) << f.description().toStdString();
    }
    EXPECT_EQ(s.tree(), recomputedTree(s));
    // Only folders with notes get a key here, so a leftover zero count in the state would fail the
    // comparison.
    LibraryState::NoteCounts counts;
    for (const auto& [path, entry] : s.notes())
        ++counts[path.folder];
    EXPECT_EQ(*s.noteCounts(), counts);
}

inline LibraryState stateAfter(const std::vector<LibraryEvent>& events)
{
    // The locale is fixed because sibling order depends on it.
    LibraryState state = LibraryState::initial(QStringLiteral("en_US"));
    for (const LibraryEvent& e : events)
        state.apply(e);
    return state;
}

}  // namespace pennwick::fixtures

