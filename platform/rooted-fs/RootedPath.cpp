/*
 * Derives parent and child paths as new values, leaving the original unchanged, and turns a path
 * into file-system names, refusing the whole path at its first unusable component.
 */
#include "platform/rooted-fs/RootedPath.h"

#include "core/project-model/Paths.h"
#include "core/text/Utf8.h"

namespace pennwick {

// The root is its own parent: an empty list stays empty.
RootedPath RootedPath::parent() const
{
    QStringList c = components;
    if (!c.isEmpty())
        c.removeLast();
    return RootedPath(std::move(c));
}

RootedPath RootedPath::appending(const QString& name) const
{
    QStringList c = components;
    c.append(name);
    return RootedPath(std::move(c));
}

std::optional<std::vector<QByteArray>> RootedPath::encoded() const
{
    std::vector<QByteArray> out;
    out.reserve(components.size());
    for (const QString& c : components) {
        if (!isSafeComponent(c) || !utf8::isWellFormed(c))
            return std::nullopt;
        out.push_back(utf8::encode(c));
    }
    return out;
}

}  // namespace pennwick
