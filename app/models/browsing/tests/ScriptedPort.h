#pragma once

#include "testing/TestPort.h"

#include <vector>

namespace pennwick::testing {

// A port whose event streams the test feeds by hand; it writes nothing.
class ScriptedPort final : public TestPort {
public:
    int streamsAsked = 0;

    // To every stream still open.
    void send(const LibraryEvent& event)
    {
        for (const auto& continuation : continuations_)
            continuation.yield(event);
    }

    QString name() const override { return QStringLiteral("Scripted"); }
    EventStream<LibraryEvent> events() override
    {
        ++streamsAsked;
        auto [stream, continuation] = EventStream<LibraryEvent>::make();
        continuations_.push_back(continuation);
        return std::move(stream);
    }
    void close() override
    {
        for (const auto& continuation : continuations_)
            continuation.finish();
    }

private:
    std::vector<StreamContinuation<LibraryEvent>> continuations_;
};

}  // namespace pennwick::testing
