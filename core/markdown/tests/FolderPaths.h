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

// A note path from its folder's components and its file name.
inline NotePath N(QStringList folder, QString name)
{
    return NotePath(F(std::move(folder)), std::move(name));
}

}  // namespace pennwick::markdowntest
