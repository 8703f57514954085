#pragma once

#include "app/models/project-folder/FolderPort.h"

#include <vector>

namespace pennwick::testing {

// A port whose event streams the test feeds by hand; it writes nothing.
class ScriptedPort final : public FolderPort {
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
    NoteSource source(const NotePath& note) const override { return NoteSource::text(note.filename); }
    PortWrite<NoteEntry> createNote(FolderPath, QString, NoteNaming, CancelToken) override { co_return refused(); }
    PortWrite<FolderPath> createFolder(FolderPath, QString, CancelToken) override { co_return refused(); }
    PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem>, std::unordered_map<NotePath, NotePath>,
                             std::optional<LinkRewriting>, CancelToken) override
    {
        co_return refused();
    }
    PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem>, CancelToken) override { co_return refused(); }
    PortWrite<void> putBack(std::vector<TrashedItem>, CancelToken) override { co_return refused(); }
    PortWrite<void> deleteNow(std::vector<ProjectItem>, CancelToken) override { co_return refused(); }
    PortWrite<void> emptyTrash(CancelToken) override { co_return refused(); }
    PortWrite<void> setColor(NoteColor, std::unordered_set<NotePath>, CancelToken) override { co_return refused(); }
    void reveal(std::vector<ProjectItem>) override {}
    QCoro::Task<SearchHits> search(SearchQuery, std::unordered_set<NotePath>, CancelToken) override
    {
        co_return SearchHits{};
    }
    QCoro::Task<ImageThumbnail> thumbnail(ImageFile, int) override { co_return ImageThumbnail::unreadable(); }
    PortWrite<QString> addImage(NewImage, NotePath, CancelToken) override { co_return refused(); }

private:
    static Unexpected<WriteFailure> refused() { return Unexpected{WriteFailure::failed}; }
    std::vector<StreamContinuation<LibraryEvent>> continuations_;
};

}  // namespace pennwick::testing
