#pragma once

#include "core/project-model/PositionIterator.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace pennwick {

// A sequence held in chunks of a fixed power of two of items, which never move once
// placed: growing takes one new chunk at a time, never a fresh array of every item with
// them all moved over, and nothing is left to trim but a last chunk. Memory touched for
// the first time is dear, so a sequence that grows a part at a time (a project's notes as
// it opens) costs each part what it adds.
template <typename T, unsigned ChunkBits = 8>
class Chunked {
public:
    static constexpr std::size_t chunkSize = std::size_t(1) << ChunkBits;
    static constexpr unsigned chunkBits = ChunkBits;
    using value_type = T;
    using size_type = std::size_t;

    using iterator = PositionIterator<Chunked, T&>;
    using const_iterator = PositionIterator<const Chunked, const T&>;

    Chunked() = default;
    explicit Chunked(std::vector<T>&& items) { append(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())); }
    Chunked(std::initializer_list<T> items) { append(items.begin(), items.end()); }
    Chunked(const Chunked& other) { append(other.begin(), other.end()); }
    Chunked(Chunked&& other) noexcept
        : chunks_(std::exchange(other.chunks_, {})), size_(std::exchange(other.size_, 0))
    {
    }
    Chunked& operator=(const Chunked& other)
    {
        if (this != &other) {
            Chunked copy(other);
            swap(copy);
        }
        return *this;
    }
    Chunked& operator=(Chunked&& other) noexcept
    {
        if (this != &other) {
            release();
            chunks_ = std::exchange(other.chunks_, {});
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~Chunked() { release(); }

    void swap(Chunked& other) noexcept
    {
        chunks_.swap(other.chunks_);
        std::swap(size_, other.size_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The items there is room for without taking another chunk.
    std::size_t capacity() const { return chunks_.size() * chunkSize; }
    T& operator[](std::size_t i) { return chunks_[i >> ChunkBits][i & (chunkSize - 1)]; }
    const T& operator[](std::size_t i) const { return chunks_[i >> ChunkBits][i & (chunkSize - 1)]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    // Where each chunk begins, in order: item i is in chunk i >> chunkBits.
    std::span<const T* const> chunks() const
    {
        const T* const* first = chunks_.data();
        return {first, chunks_.size()};
    }

    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (size_ == capacity())
            chunks_.push_back(std::allocator<T>().allocate(chunkSize));
        T* place = &chunks_[size_ >> ChunkBits][size_ & (chunkSize - 1)];
        std::construct_at(place, std::forward<Args>(args)...);
        ++size_;
        return *place;
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    template <typename Iterator>
    void append(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            emplace_back(*first);
    }
    void pop_back()
    {
        --size_;
        std::destroy_at(&(*this)[size_]);
    }
    // The items after `at` move one place towards the end, one by one, as in an array.
    iterator insert(const_iterator at, T item)
    {
        const std::size_t position = at.position();
        emplace_back(std::move(item));
        std::rotate(begin() + std::ptrdiff_t(position), end() - 1, end());
        return begin() + std::ptrdiff_t(position);
    }
    iterator erase(const_iterator at)
    {
        const std::size_t position = at.position();
        std::move(begin() + std::ptrdiff_t(position) + 1, end(), begin() + std::ptrdiff_t(position));
        pop_back();
        return begin() + std::ptrdiff_t(position);
    }
    void clear()
    {
        while (size_ > 0)
            pop_back();
    }
    // Room for `count` items in the table of chunks; the chunks themselves come as needed.
    void reserve(std::size_t count) { chunks_.reserve((count + chunkSize - 1) >> ChunkBits); }
    // The chunks no item is in given back.
    void shrink_to_fit()
    {
        const std::size_t needed = (size_ + chunkSize - 1) >> ChunkBits;
        while (chunks_.size() > needed) {
            std::allocator<T>().deallocate(chunks_.back(), chunkSize);
            chunks_.pop_back();
        }
        chunks_.shrink_to_fit();
    }

    friend bool operator==(const Chunked& a, const Chunked& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
    friend bool operator==(const Chunked& a, const std::vector<T>& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

private:
    void release()
    {
        clear();
        for (T* chunk : chunks_)
            std::allocator<T>().deallocate(chunk, chunkSize);
        chunks_.clear();
    }

    std::vector<T*> chunks_;
    std::size_t size_ = 0;
};

}  // namespace pennwick
