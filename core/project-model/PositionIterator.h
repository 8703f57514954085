#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace pennwick {

// A random-access iterator over a sequence whose items are not one array: it holds the
// sequence and a position, and reads the item there, by `owner[position]`, as it is
// reached. `Reference` is what that reading gives: a reference to an item kept, or an item
// made as it is read.
template <typename Owner, typename Reference>
class PositionIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_cvref_t<Reference>;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<std::is_reference_v<Reference>, std::remove_reference_t<Reference>*, void>;
    using reference = Reference;

    PositionIterator() = default;
    PositionIterator(Owner* owner, std::size_t position) : owner_(owner), position_(position) {}
    // An iterator that may change the items is also one that only reads them.
    template <typename Other, typename OtherReference>
        requires(!std::is_same_v<Other, Owner> && std::is_convertible_v<Other*, Owner*>)
    PositionIterator(const PositionIterator<Other, OtherReference>& other)
        : owner_(other.owner()), position_(other.position())
    {
    }

    Reference operator*() const { return (*owner_)[position_]; }
    pointer operator->() const
        requires std::is_reference_v<Reference>
    {
        return &(*owner_)[position_];
    }
    Reference operator[](difference_type n) const { return (*owner_)[std::size_t(difference_type(position_) + n)]; }
    PositionIterator& operator++() { ++position_; return *this; }
    PositionIterator operator++(int) { PositionIterator was = *this; ++position_; return was; }
    PositionIterator& operator--() { --position_; return *this; }
    PositionIterator operator--(int) { PositionIterator was = *this; --position_; return was; }
    PositionIterator& operator+=(difference_type n)
    {
        position_ = std::size_t(difference_type(position_) + n);
        return *this;
    }
    PositionIterator& operator-=(difference_type n) { return *this += -n; }
    friend PositionIterator operator+(PositionIterator it, difference_type n) { return it += n; }
    friend PositionIterator operator+(difference_type n, PositionIterator it) { return it += n; }
    friend PositionIterator operator-(PositionIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const PositionIterator& a, const PositionIterator& b)
    {
        return difference_type(a.position_) - difference_type(b.position_);
    }
    friend bool operator==(const PositionIterator& a, const PositionIterator& b) { return a.position_ == b.position_; }
    friend auto operator<=>(const PositionIterator& a, const PositionIterator& b) { return a.position_ <=> b.position_; }

    Owner* owner() const { return owner_; }
    std::size_t position() const { return position_; }

private:
    Owner* owner_ = nullptr;
    std::size_t position_ = 0;
};

}  // namespace pennwick
