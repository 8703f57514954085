#include "core/organizing/Organizing.h"

#include "core/text/Text.h"

namespace pennwick {

std::size_t NoteMove::hash() const { return Hasher(from.hash()).add(to.hash()).result(); }

bool operator==(const TrashQuestion& a, const TrashQuestion& b)
{
    return a.kind_ == b.kind_ && text::equal(a.name_, b.name_) && a.count_ == b.count_;
}

bool ProjectItems::matches(const ProjectItem& item, const NotePath& note)
{
    if (const NotePath* itemNote = item.noteIf())
        return *itemNote == note;
    return item.folderIf()->contains(note.folder);
}

std::vector<RelocationStep> RelocationStep::steps(const Relocation& relocation, const std::optional<NotePath>& openNote)
{
    std::vector<RelocationStep> steps;
    if (relocation.isFolder()) {
        const auto& [from, to] = relocation.folderMove();
        RelocationStep step;
        step.moves.emplace(ProjectItem::folder(from), ProjectItem::folder(to));
        if (openNote) {
            if (auto moved = relocation.movedPath(*openNote))
                step.openNote = NoteMove{*openNote, std::move(*moved)};
        }
        steps.push_back(std::move(step));
        return steps;
    }
    Relocation::NoteMap rest = relocation.noteMoves();
    if (openNote) {
        if (auto found = rest.find(*openNote); found != rest.end()) {
            RelocationStep first;
            first.moves.emplace(ProjectItem::note(found->first), ProjectItem::note(found->second));
            first.openNote = NoteMove{found->first, found->second};
            steps.push_back(std::move(first));
            rest.erase(found);
        }
    }
    if (!rest.empty()) {
        RelocationStep step;
        for (auto& [from, to] : rest)
            step.moves.emplace(ProjectItem::note(from), ProjectItem::note(to));
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace pennwick
