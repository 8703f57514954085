#pragma once

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/LibraryState.h"

#include <QString>

#include <optional>

namespace pennwick {

// The access the project folder found when it opened the folder.
enum class FolderAccess { readWrite, readOnly };

namespace detail {
bool equalNames(const std::optional<QString>& a, const std::optional<QString>& b);

// A project's name, its access or why it cannot be used, beside the case they go with.
template <typename Kind>
class ProjectValue {
public:
    Kind kind() const { return kind_; }
    const std::optional<QString>& name() const { return name_; }
    std::optional<FolderAccess> access() const { return access_; }
    std::optional<LibraryFailure> reason() const { return reason_; }

    // Names are equal as texts; an absent name equals only an absent one.
    friend bool operator==(const ProjectValue& a, const ProjectValue& b)
    {
        return a.kind_ == b.kind_ && equalNames(a.name_, b.name_) && a.access_ == b.access_ && a.reason_ == b.reason_;
    }

protected:
    ProjectValue(Kind k, std::optional<QString> n, std::optional<FolderAccess> a, std::optional<LibraryFailure> r)
        : kind_(k), name_(std::move(n)), access_(a), reason_(r)
    {
    }

private:
    Kind kind_;
    std::optional<QString> name_;
    std::optional<FolderAccess> access_;
    std::optional<LibraryFailure> reason_;
};

enum class ProjectScreenKind { notebook, failure, welcome, waiting };
enum class ProjectStateKind { open, unavailable, closed, reopening };
}  // namespace detail

// What the main window shows.
class ProjectScreen : public detail::ProjectValue<detail::ProjectScreenKind> {
public:
    using Kind = detail::ProjectScreenKind;

    static ProjectScreen notebook(QString name, FolderAccess access) { return {Kind::notebook, std::move(name), access, {}}; }
    static ProjectScreen failure(std::optional<QString> name, LibraryFailure reason)
    {
        return {Kind::failure, std::move(name), {}, reason};
    }
    static ProjectScreen welcome() { return {Kind::welcome, {}, {}, {}}; }
    static ProjectScreen waiting() { return {Kind::waiting, {}, {}, {}}; }

private:
    using ProjectValue::ProjectValue;
};

// Where the one project stands.
class ProjectState : public detail::ProjectValue<detail::ProjectStateKind> {
public:
    using Kind = detail::ProjectStateKind;

    static ProjectState open(QString name, FolderAccess access) { return {Kind::open, std::move(name), access, {}}; }
    // A folder chosen or remembered that cannot be used; its name when it is known.
    static ProjectState unavailable(std::optional<QString> name, LibraryFailure reason)
    {
        return {Kind::unavailable, std::move(name), {}, reason};
    }
    static ProjectState closed() { return {Kind::closed, {}, {}, {}}; }
    static ProjectState reopening() { return {Kind::reopening, {}, {}, {}}; }

    bool isOpen() const { return kind() == Kind::open; }
    bool isWritable() const { return kind() == Kind::open && access() == FolderAccess::readWrite; }

    // The one rule for what the window shows. An open project whose folder can no longer
    // be read shows the failure; a closed one waits in an empty space while the folder of
    // the last launch is `restoring`, rather than greeting the user for a moment.
    ProjectScreen screen(const LibraryState::Phase& phase, bool restoring = false) const;

private:
    using ProjectValue::ProjectValue;
};

// Whether the open note may be changed.
enum class NoteEditing { editable, readOnly, inTrash };

namespace NoteEditings {
// Follows the note's access alone. `Access` is the note text's access type, which has
// the same three cases; it lives with the note text, beyond this module's reach.
template <typename Access>
constexpr NoteEditing forAccess(Access access)
{
    switch (access) {
    case Access::editable:
        return NoteEditing::editable;
    case Access::readOnly:
        return NoteEditing::readOnly;
    case Access::inTrash:
        return NoteEditing::inTrash;
    }
    return NoteEditing::readOnly;
}
}  // namespace NoteEditings

}  // namespace pennwick
