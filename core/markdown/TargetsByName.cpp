#include "core/markdown/TargetsByName.h"

#include "core/text/Text.h"

#include <QHashFunctions>

#include <algorithm>

namespace pennwick {

template <typename Path>
std::uint64_t TargetsByName<Path>::hashOf(const QString& folded)
{
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t));
    return qHash(QStringView(folded), std::size_t(0));
}

template <typename Path>
QString TargetsByName<Path>::foldedNameOf(const NamedPaths<Path>& paths)
{
    return text::foldCaseDiacriticsWidth(nameOf(paths[0]));
}

template <typename Path>
const NamedPaths<Path>* TargetsByName<Path>::named(const QString& folded) const
{
    if (!apart_.empty())
        if (const auto it = apart_.find(folded); it != apart_.end())
            return &it->second;
    const auto it = byHash_.find(hashing_(folded));
    // Another name of the same hash, which the name looked up is not.
    if (it == byHash_.end() || foldedNameOf(it->second) != folded)
        return nullptr;
    return &it->second;
}

template <typename Path>
bool TargetsByName<Path>::add(const Path& path)
{
    if (path.folder.isInTrash())
        return false;
    const QString name = nameOf(path);
    const QString folded = text::foldCaseDiacriticsWidth(name);
    NamedPaths<Path>* paths = nullptr;
    if (const auto apart = apart_.find(folded); apart != apart_.end()) {
        paths = &apart->second;
    } else {
        const auto [at, made] = byHash_.try_emplace(hashing_(folded));
        paths = &at->second;
        // The same name as written needs no folding to tell it is the same folded name.
        if (!made && nameOf((*paths)[0]) != name && foldedNameOf(*paths) != folded)
            paths = &apart_[folded];
    }
    if (!paths->empty() && std::find(paths->begin(), paths->end(), path) != paths->end())
        return false;
    paths->push_back(path);
    return true;
}

template <typename Path>
bool TargetsByName<Path>::remove(const Path& path)
{
    const QString folded = text::foldCaseDiacriticsWidth(nameOf(path));
    if (const auto at = byHash_.find(hashing_(folded)); at != byHash_.end() && at->second.erase(path) != 0) {
        if (at->second.empty())
            byHash_.erase(at);
        return true;
    }
    if (apart_.empty())
        return false;
    const auto at = apart_.find(folded);
    if (at == apart_.end() || at->second.erase(path) == 0)
        return false;
    if (at->second.empty())
        apart_.erase(at);
    return true;
}

template <typename Path>
bool TargetsByName<Path>::contains(const Path& path) const
{
    // A path held under the hash of its own folded name is held, whatever other names
    // share that hash.
    const QString folded = text::foldCaseDiacriticsWidth(nameOf(path));
    const auto has = [&](const NamedPaths<Path>& paths) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    };
    if (const auto at = byHash_.find(hashing_(folded)); at != byHash_.end() && has(at->second))
        return true;
    const auto at = apart_.find(folded);
    return at != apart_.end() && has(at->second);
}

template <typename Path>
std::size_t TargetsByName<Path>::pathCount() const
{
    std::size_t count = 0;
    for (const auto& [hash, paths] : byHash_)
        count += paths.size();
    for (const auto& [name, paths] : apart_)
        count += paths.size();
    return count;
}

template <typename Path>
bool operator==(const TargetsByName<Path>& a, const TargetsByName<Path>& b)
{
    const auto holds = [](const NamedPaths<Path>& paths, const Path& path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    };
    if (a.hashing_ == b.hashing_ && a.apart_.empty() && b.apart_.empty()) {
        // A path has one name, so the paths under one hash are the same name's in both.
        if (a.byHash_.size() != b.byHash_.size())
            return false;
        for (const auto& [hash, paths] : a.byHash_) {
            const auto other = b.byHash_.find(hash);
            if (other == b.byHash_.end() || other->second.size() != paths.size())
                return false;
            // A name's paths are distinct, so holding each of the other's is holding the same.
            for (const Path& path : paths)
                if (!holds(other->second, path))
                    return false;
        }
        return true;
    }
    // A name kept apart in one may not be in the other.
    if (a.pathCount() != b.pathCount())
        return false;
    bool same = true;
    a.forEach([&](const Path& path) { same = same && b.contains(path); });
    return same;
}

template class TargetsByName<NotePath>;
template class TargetsByName<ImageFile>;
template bool operator==(const TargetsByName<NotePath>&, const TargetsByName<NotePath>&);
template bool operator==(const TargetsByName<ImageFile>&, const TargetsByName<ImageFile>&);

}  // namespace pennwick
