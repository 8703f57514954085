#pragma once

#include "core/organizing/Organizing.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/DailyNote.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"

#include <optional>
#include <variant>
#include <vector>

namespace pennwick {

// The one question the organizer waits on the user for: a name, the daily folder, or a
// confirmation before trashing or deleting. Equal when of the same kind with equal contents.
class OrganizeQuestion {
public:
    enum class Kind { newFolder, rename, dailyFolder, trash, deleteNow, emptyTrash };

    static OrganizeQuestion newFolder(FolderPath in) { return OrganizeQuestion(Kind::newFolder, NewFolder{std::move(in)}); }
    static OrganizeQuestion rename(ProjectItem item) { return OrganizeQuestion(Kind::rename, std::move(item)); }
    static OrganizeQuestion dailyFolder(DailyFolderQuestion question)
    {
        return OrganizeQuestion(Kind::dailyFolder, std::move(question));
    }
    static OrganizeQuestion trash(std::vector<ProjectItem> items, TrashQuestion question)
    {
        return OrganizeQuestion(Kind::trash, Trashing{std::move(items), std::move(question)});
    }
    static OrganizeQuestion deleteNow(std::vector<ProjectItem> items, DeletionQuestion question)
    {
        return OrganizeQuestion(Kind::deleteNow, Deleting{std::move(items), std::move(question)});
    }
    static OrganizeQuestion emptyTrash(DeletionQuestion question)
    {
        return OrganizeQuestion(Kind::emptyTrash, Deleting{{}, std::move(question)});
    }

    Kind kind() const { return kind_; }
    // The parent of a new folder.
    const FolderPath* newFolderParent() const;
    // The item to rename.
    const ProjectItem* renamed() const;
    const DailyFolderQuestion* dailyFolderQuestion() const { return std::get_if<DailyFolderQuestion>(&value_); }
    // The items to trash or delete; empty for the other kinds and for emptying the Trash.
    std::vector<ProjectItem> items() const;
    const TrashQuestion* trashQuestion() const;
    const DeletionQuestion* deletionQuestion() const;

    friend bool operator==(const OrganizeQuestion& a, const OrganizeQuestion& b)
    {
        return a.kind_ == b.kind_ && a.value_ == b.value_;
    }

private:
    struct NewFolder {
        FolderPath in;
        friend bool operator==(const NewFolder&, const NewFolder&) = default;
    };
    struct Trashing {
        std::vector<ProjectItem> items;
        TrashQuestion question;
        friend bool operator==(const Trashing&, const Trashing&) = default;
    };
    struct Deleting {
        std::vector<ProjectItem> items;
        DeletionQuestion question;
        friend bool operator==(const Deleting&, const Deleting&) = default;
    };
    using Value = std::variant<NewFolder, ProjectItem, DailyFolderQuestion, Trashing, Deleting>;

    OrganizeQuestion(Kind kind, Value value) : kind_(kind), value_(std::move(value)) {}

    Kind kind_;
    Value value_;
};

}  // namespace pennwick
