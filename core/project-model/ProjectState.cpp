/*
 * Chooses the window's screen from the project's state, the library's phase and the restoring
 * flag.
 */
#include "core/project-model/ProjectState.h"

#include "core/text/Text.h"

namespace pennwick {

bool detail::equalNames(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (!a || !b)
        return !a && !b;
    return text::equal(*a, *b);
}

ProjectScreen ProjectState::screen(const LibraryState::Phase& phase, bool restoring) const
{
    switch (kind()) {
    case Kind::open:
        // The phase matters only for an open project; the other cases never look at it.
        if (auto failure = phase.failure())
            return ProjectScreen::failure(name(), *failure);
        // The open factory sets name and access, so both optionals hold a value.
        return ProjectScreen::notebook(*name(), *access());
    case Kind::unavailable:
        return ProjectScreen::failure(name(), *reason());
    case Kind::closed:
        return restoring ? ProjectScreen::waiting() : ProjectScreen::welcome();
    case Kind::reopening:
        return ProjectScreen::waiting();
    }
    return ProjectScreen::welcome();
}

}  // namespace pennwick
