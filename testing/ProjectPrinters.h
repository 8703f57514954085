/*
 * Each overload writes a kind word and the quoted description; GoogleTest finds them by
 * argument-dependent lookup, so they must stay in the namespace of the types they print.
 */
#pragma once

// Readable failure messages for the project's paths and items.

#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"

#include <ostream>

namespace pennwick {

inline void PrintTo(const FolderPath& f, std::ostream* os) { *os << "folder \"" << f.description().toStdString() << '"'; }
inline void PrintTo(const NotePath& n, std::ostream* os) { *os << "note \"" << n.description().toStdString() << '"'; }
inline void PrintTo(const ImageFile& i, std::ostream* os) { *os << "image \"" << i.description().toStdString() << '"'; }
// Anything that is not a note prints as a folder.
inline void PrintTo(const ProjectItem& i, std::ostream* os)
{
    *os << (i.isNote() ? "note \"" : "folder \"") << i.description().toStdString() << '"';
}

}  // namespace pennwick
