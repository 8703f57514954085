#pragma once

#include "platform/execution/Executor.h"

#include <memory>

namespace pennwick {

// A value destroyed on the shared pool when its holder goes: freeing a structure of tens
// of thousands of entries would hold the holder's thread (the GUI's) for several frames.
template <typename T>
class DestroyedOnPool {
public:
    DestroyedOnPool() : value_(std::make_shared<T>()) {}
    DestroyedOnPool(const DestroyedOnPool&) = delete;
    DestroyedOnPool& operator=(const DestroyedOnPool&) = delete;
    ~DestroyedOnPool()
    {
        concurrentExecutor().post([value = std::move(value_)]() mutable { value.reset(); });
    }
    T& operator*() const { return *value_; }
    T* operator->() const { return value_.get(); }

private:
    std::shared_ptr<T> value_;
};

}  // namespace pennwick
