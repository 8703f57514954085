#pragma once

#include "app/models/project-folder/FolderPort.h"
#include "platform/execution/Executor.h"

#include <QObject>

#include <coroutine>
#include <vector>

namespace pennwick::testing {

// A port that answers nothing and counts how often it was closed.
class ClosingPort final : public FolderPort {
public:
    int closed = 0;

    QString name() const override { return QStringLiteral("Stub"); }
    EventStream<LibraryEvent> events() override { return EventStream<LibraryEvent>::make().first; }
    void close() override { ++closed; }
    NoteSource source(const NotePath&) const override { return NoteSource::text({}); }
    PortWrite<NoteEntry> createNote(FolderPath, QString, NoteNaming, CancelToken) override { co_return Unexpected(WriteFailure::failed); }
    PortWrite<FolderPath> createFolder(FolderPath, QString, CancelToken) override { co_return Unexpected(WriteFailure::failed); }
    PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem>, std::unordered_map<NotePath, NotePath>,
                             std::optional<LinkRewriting>, CancelToken) override
    {
        co_return Unexpected(WriteFailure::failed);
    }
    PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem>, CancelToken) override { co_return Unexpected(WriteFailure::failed); }
    PortWrite<void> putBack(std::vector<TrashedItem>, CancelToken) override { co_return Unexpected(WriteFailure::failed); }
    PortWrite<void> deleteNow(std::vector<ProjectItem>, CancelToken) override { co_return Unexpected(WriteFailure::failed); }
    PortWrite<void> emptyTrash(CancelToken) override { co_return Unexpected(WriteFailure::failed); }
    PortWrite<void> setColor(NoteColor, std::unordered_set<NotePath>, CancelToken) override { co_return Unexpected(WriteFailure::failed); }
    void reveal(std::vector<ProjectItem>) override {}
    QCoro::Task<SearchHits> search(SearchQuery query, std::unordered_set<NotePath>, CancelToken) override { co_return SearchHits{query, {}}; }
    QCoro::Task<ImageThumbnail> thumbnail(ImageFile, int) override { co_return ImageThumbnail::unreadable(); }
    PortWrite<QString> addImage(NewImage, NotePath, CancelToken) override { co_return Unexpected(WriteFailure::failed); }
};

// Something a write's operation waits for until the test opens it.
class Gate {
public:
    struct Awaiter {
        Gate& gate;
        bool await_ready() const noexcept { return gate.opened_; }
        void await_suspend(std::coroutine_handle<> h) { gate.waiters_.push_back(h); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{*this}; }
    bool isWaitedFor() const { return !waiters_.empty(); }
    void open()
    {
        opened_ = true;
        auto waiters = std::move(waiters_);
        waiters_.clear();
        for (auto h : waiters)
            currentExecutor().post([h] { h.resume(); });
    }

private:
    bool opened_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

// Counts a signal's emissions.
struct SignalCount {
    template <typename Sender, typename Signal>
    SignalCount(const Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &context, [this] { ++count; });
    }
    QObject context;
    int count = 0;
};

}  // namespace pennwick::testing
