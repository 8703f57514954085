#pragma once

#include "core/project-model/Paths.h"

#include <QStringList>

#include <utility>

namespace pennwick::markdowntest {

// A folder path from its components, as the tests write one.
inline FolderPath F(QStringList components)
{
    return FolderPath(std::move(components));
}

}  // namespace pennwick::markdowntest
