#pragma once

// Small builders for library events: paths are written "a/b", the root is "".

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/LibraryState.h"

#include "core/project-model/NoteFile.h"
#include "core/text/LocalizedOrder.h"

#include <QStringList>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pennwick::fixtures {

inline FolderPath folder(const QString& path)
{
    return FolderPath(path.isEmpty() ? QStringList{} : path.split(u'/'));
}

inline NotePath notePath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? NotePath(FolderPath::root(), path) : NotePath(folder(path.left(slash)), path.mid(slash + 1));
}

inline ImageFile image(const QString& path)
{
    const NotePath p = notePath(path);
    return ImageFile(p.folder, p.filename);
}

inline NoteEntry note(const QString& path, std::int64_t modified = 1, const QString& excerpt = {})
{
    return NoteEntry(notePath(path), Instant::fromSeconds(modified), std::nullopt, NotePreview::text(excerpt),
                     NoteColor::none);
}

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
        out += node.path().components.last().toStdString();
        if (node.hasChildren())
            out += '(' + treeText(node.children()) + ')';
    }
    return out;
}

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
        auto [below, belowHoldsNotes] = recomputedNodes(state, child);
        const bool ownNotes = std::any_of(state.notes().begin(), state.notes().end(),
                                          [&](const auto& n) { return n.first.folder == child; });
        bool shown = !NoteFile::isAttachmentsFolder(child.components.last());
        if (belowHoldsNotes || ownNotes) {
            holdsNotes = true;
            shown = true;
        }
        if (shown)
            nodes.emplace_back(child, std::move(below));
    }
    return {std::move(nodes), holdsNotes};
}

inline std::vector<FolderNode> recomputedTree(const LibraryState& state)
{
    return recomputedNodes(state, FolderPath::root()).first;
}

inline LibraryState stateAfter(const std::vector<LibraryEvent>& events)
{
    LibraryState state = LibraryState::initial(QStringLiteral("en_US"));
    for (const LibraryEvent& e : events)
        state.apply(e);
    return state;
}

}  // namespace pennwick::fixtures

namespace pennwick {
inline void PrintTo(const FolderNode& node, std::ostream* os) { *os << fixtures::treeText({node}); }
}  // namespace pennwick
