/*
 * Holds either a result or an error, so a caller has to test before it reads. A function returns a
 * plain value for success or wraps the error in Unexpected; both convert implicitly. The form for
 * void keeps only an optional error.
 */
#pragma once

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace pennwick {

// A value or the reason there is none. The models return failures as values; only
// the code that talks to the disk deals in exceptions.
template <typename E>
struct Unexpected {
    explicit Unexpected(E e) : error(std::move(e)) {}
    E error;
};
template <typename E>
Unexpected(E) -> Unexpected<E>;

template <typename T, typename E>
class [[nodiscard]] Expected {
public:
    // Building by index, not by type, keeps value and error apart even when T and E are the same
    // type.
    Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> u) : v_(std::in_place_index<1>, std::move(u.error)) {}

    bool hasValue() const { return v_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    // Call only after hasValue() is true; the assertion is gone in builds with NDEBUG.
    T& value() & { assert(hasValue()); return std::get<0>(v_); }
    const T& value() const& { assert(hasValue()); return std::get<0>(v_); }
    // On a temporary the value is moved out, not copied.
    T&& value() && { assert(hasValue()); return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { assert(!hasValue()); return std::get<1>(v_); }

    friend bool operator==(const Expected&, const Expected&) = default;

private:
    std::variant<T, E> v_;
};

template <typename E>
class [[nodiscard]] Expected<void, E> {
public:
    // Success is the default state, so `return {};` reports it.
    Expected() = default;
    Expected(Unexpected<E> u) : e_(std::move(u.error)) {}

    bool hasValue() const { return !e_.has_value(); }
    explicit operator bool() const { return hasValue(); }
    const E& error() const { assert(e_); return *e_; }

    friend bool operator==(const Expected&, const Expected&) = default;

private:
    std::optional<E> e_;
};

}  // namespace pennwick
