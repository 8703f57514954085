/*
 * Keeps the log lines it receives in memory and hands out copies under its own lock, so they can
 * be read while other threads log.
 */
#include "platform/app-log/RecordingSink.h"

#include "platform/app-log/AppLog.h"

#include <mutex>

namespace pennwick::AppLog {

RecordingSink::RecordingSink() : previous_(setSink(this)) {}

// Nested sinks must go in reverse order, since each puts back the one it replaced.
RecordingSink::~RecordingSink() { setSink(previous_); }

void RecordingSink::record(const Record& r)
{
    std::lock_guard lock(mutex_);
    records_.push_back(r);
}

std::vector<Record> RecordingSink::records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<QString> RecordingSink::messages(Category c) const
{
    std::lock_guard lock(mutex_);
    std::vector<QString> out;
    for (const auto& r : records_)
        if (r.category == c)
            out.push_back(r.message);
    return out;
}

}  // namespace pennwick::AppLog
