#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace pennwick {

// The paths that share one folded name. Nearly every name is one note's or one picture's,
// so a single path is held in place and only a name shared by several takes an array: an
// open project keeps one of these for each of its notes.
template <typename Path>
class NamedPaths {
public:
    NamedPaths() = default;

    const Path* begin() const
    {
        const Path* one = std::get_if<Path>(&held_);
        return one ? one : std::get_if<std::vector<Path>>(&held_)->data();
    }
    const Path* end() const { return begin() + size(); }
    Path* begin() { return const_cast<Path*>(std::as_const(*this).begin()); }
    Path* end() { return begin() + size(); }
    std::size_t size() const
    {
        const auto* many = std::get_if<std::vector<Path>>(&held_);
        return many ? many->size() : 1;
    }
    bool empty() const { return size() == 0; }
    const Path& operator[](std::size_t i) const { return begin()[i]; }
    operator std::span<const Path>() const { return {begin(), size()}; }

    void push_back(const Path& path)
    {
        if (auto* many = std::get_if<std::vector<Path>>(&held_)) {
            if (many->empty())
                held_.template emplace<Path>(path);
            else
                many->push_back(path);
            return;
        }
        std::vector<Path> both{std::get<Path>(held_), path};
        held_ = std::move(both);
    }

    // How many of the paths were `path`: 0 or 1, as the paths of a name are distinct.
    std::size_t erase(const Path& path)
    {
        if (const Path* one = std::get_if<Path>(&held_)) {
            if (!(*one == path))
                return 0;
            held_ = std::vector<Path>();
            return 1;
        }
        auto& many = std::get<std::vector<Path>>(held_);
        const std::size_t erased = std::erase(many, path);
        if (many.size() == 1) {
            Path last = std::move(many.front());
            held_.template emplace<Path>(std::move(last));
        }
        return erased;
    }

    friend bool operator==(const NamedPaths& a, const NamedPaths& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Empty, as a name's entry is made, until its first path comes.
    std::variant<std::vector<Path>, Path> held_;
};

}  // namespace pennwick
