#pragma once

#include "platform/rooted-fs/RootedPath.h"

#include <functional>

namespace pennwick {

// The points of the file layer where a test can make the system answer with an error.
// Tests run as root, which no permission bit stops, so refusals are made here instead.
enum class FileStep {
    open,          // opening the item or the folder that holds it
    list,          // listing a folder
    read,          // reading a file's bytes
    create,        // creating a file
    makeFolder,    // creating one folder
    move,          // the no-replace rename; EINVAL stands for a file system without it
    copy,          // just before a finished copy takes its name
    replace,       // just before a written replacement takes the file's name
    taking,        // after the last look at the file a replacement takes the name of
    taken,         // just after a replacement took the file's name (its answer is not used)
    remove,        // removing a file or a folder
    label,         // storing the label attribute
    access,        // asking whether an item may be written
};

// Answers an errno for the step on the path, or 0 to let the system answer.
using FileFaults = std::function<int(FileStep, const RootedPath&)>;

}  // namespace pennwick
