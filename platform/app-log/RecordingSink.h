#pragma once

#include "platform/app-log/AppLog.h"

#include <QString>

#include <concepts>
#include <mutex>
#include <type_traits>
#include <vector>

namespace pennwick::AppLog {

// A sink that keeps what it receives while it lives, for tests.
class RecordingSink final : public Sink {
public:
    RecordingSink();
    ~RecordingSink() override;
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    void record(const Record& record) override;
    std::vector<Record> records() const;
    std::vector<QString> messages(Category category) const;

private:
    Sink* previous_;
    mutable std::mutex mutex_;
    std::vector<Record> records_;
};

}  // namespace pennwick::AppLog
