#include "core/markdown/TargetsByName.h"

#include "core/text/Text.h"

#include <QHashFunctions>

#include <algorithm>
#include <atomic>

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

namespace {

// The held value, this holder's own to change: made when there is none, copied when
// another holder shares it.
template <typename T>
T& owned(std::shared_ptr<T>& held)
{
    if (!held) {
        held = std::make_shared<T>();
    } else if (held.use_count() > 1) {
        held = std::make_shared<T>(*held);
    } else {
        // The last other holder may have let go of it on another thread just now: what it
        // read before then comes before what is written here.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *held;
}

template <typename Path>
bool holds(const NamedPaths<Path>& paths, const Path& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Takes a path the map holds under `key` from it, and the key with it once it holds no
// path any more: whether the key went.
template <typename Map, typename Path>
bool erasePath(Map& map, const typename Map::key_type& key, const Path& path)
{
    const auto at = map.find(key);
    at->second.erase(path);
    if (!at->second.empty())
        return false;
    map.erase(at);
    return true;
}

}  // namespace

template <typename Path>
auto TargetsByName<Path>::shardFor(std::uint64_t hash) const -> const ByHash*
{
    return shards_.empty() ? nullptr : shards_[shardOf(hash)].get();
}

template <typename Path>
const NamedPaths<Path>* TargetsByName<Path>::underHash(std::uint64_t hash) const
{
    const ByHash* shard = shardFor(hash);
    if (!shard)
        return nullptr;
    const auto it = shard->find(hash);
    return it == shard->end() ? nullptr : &it->second;
}

template <typename Path>
auto TargetsByName<Path>::ownShard(std::uint64_t hash) -> ByHash&
{
    if (shards_.empty())
        shards_.resize(shardCount);
    return owned(shards_[shardOf(hash)]);
}

template <typename Path>
const NamedPaths<Path>* TargetsByName<Path>::named(const QString& folded) const
{
    if (apart_)
        if (const auto it = apart_->find(folded); it != apart_->end())
            return &it->second;
    const NamedPaths<Path>* paths = underHash(hashing_(folded));
    // Another name of the same hash, which the name looked up is not.
    if (!paths || foldedNameOf(*paths) != folded)
        return nullptr;
    return paths;
}

template <typename Path>
bool TargetsByName<Path>::add(const Path& path)
{
    if (path.folder.isInTrash())
        return false;
    const QString name = nameOf(path);
    const QString folded = text::foldCaseDiacriticsWidth(name);
    // Looked at before anything is changed: a path already there leaves every shard shared.
    if (apart_)
        if (const auto apart = apart_->find(folded); apart != apart_->end()) {
            if (holds(apart->second, path))
                return false;
            owned(apart_)[folded].push_back(path);
            ++paths_;
            return true;
        }
    const std::uint64_t hash = hashing_(folded);
    if (const NamedPaths<Path>* paths = underHash(hash)) {
        // The same name as written needs no folding to tell it is the same folded name.
        if (nameOf((*paths)[0]) != name && foldedNameOf(*paths) != folded) {
            const auto [at, made] = owned(apart_).try_emplace(folded);
            at->second.push_back(path);
            names_ += made ? 1 : 0;
            ++paths_;
            return true;
        }
        if (holds(*paths, path))
            return false;
        ownShard(hash)[hash].push_back(path);
        ++paths_;
        return true;
    }
    ownShard(hash)[hash].push_back(path);
    ++names_;
    ++paths_;
    return true;
}

template <typename Path>
bool TargetsByName<Path>::remove(const Path& path)
{
    const QString folded = text::foldCaseDiacriticsWidth(nameOf(path));
    const std::uint64_t hash = hashing_(folded);
    if (const NamedPaths<Path>* paths = underHash(hash); paths && holds(*paths, path)) {
        names_ -= erasePath(ownShard(hash), hash, path) ? 1 : 0;
        --paths_;
        return true;
    }
    if (!apart_)
        return false;
    if (const auto at = apart_->find(folded); at == apart_->end() || !holds(at->second, path))
        return false;
    names_ -= erasePath(owned(apart_), folded, path) ? 1 : 0;
    --paths_;
    return true;
}

template <typename Path>
bool TargetsByName<Path>::contains(const Path& path) const
{
    // A path held under the hash of its own folded name is held, whatever other names
    // share that hash.
    const QString folded = text::foldCaseDiacriticsWidth(nameOf(path));
    if (const NamedPaths<Path>* paths = underHash(hashing_(folded)); paths && holds(*paths, path))
        return true;
    if (!apart_)
        return false;
    const auto at = apart_->find(folded);
    return at != apart_->end() && holds(at->second, path);
}

template <typename Path>
bool operator==(const TargetsByName<Path>& a, const TargetsByName<Path>& b)
{
    if (a.names_ != b.names_ || a.paths_ != b.paths_)
        return false;
    const bool noneApart = (!a.apart_ || a.apart_->empty()) && (!b.apart_ || b.apart_->empty());
    if (a.hashing_ == b.hashing_ && noneApart) {
        // A path has one name, so the paths under one hash are the same name's in both;
        // as many names in both, each of one found in the other makes them the same.
        for (std::size_t shard = 0; shard < a.shards_.size(); ++shard) {
            const auto* own = a.shards_[shard].get();
            if (!own || (shard < b.shards_.size() && own == b.shards_[shard].get()))
                continue;
            for (const auto& [hash, paths] : *own) {
                const NamedPaths<Path>* other = b.underHash(hash);
                if (!other || other->size() != paths.size())
                    return false;
                // A name's paths are distinct, so holding each of the other's is holding the same.
                for (const Path& path : paths)
                    if (!holds(*other, path))
                        return false;
            }
        }
        return true;
    }
    // A name kept apart in one may not be in the other; as many paths in both.
    bool same = true;
    a.forEach([&](const Path& path) { same = same && b.contains(path); });
    return same;
}

template class TargetsByName<NotePath>;
template class TargetsByName<ImageFile>;
template bool operator==(const TargetsByName<NotePath>&, const TargetsByName<NotePath>&);
template bool operator==(const TargetsByName<ImageFile>&, const TargetsByName<ImageFile>&);

}  // namespace pennwick
