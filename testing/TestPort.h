/*
 * A port for tests that either decorates another port or stands alone, depending on whether the
 * constructor was given an inner one. Each override tests that pointer first: if it is set, the
 * arguments are moved on and the inner port's answer is returned as it is. Otherwise reads give
 * fixed, empty answers, and writes go through one private coroutine that yields the chosen
 * failure. The class keeps no record of calls, so a test that wants to count or delay them does so
 * in its own override.
 */
#pragma once

#include "app/models/project-folder/FolderPort.h"

#include <memory>
#include <utility>

namespace pennwick::testing {

// The base of the tests' ports. Every member forwards to the port behind it; without one,
// the port reads as an empty project whose streams never end, finds nothing, decodes no
// picture and refuses every write with `refusal`. A test port overrides only what it
// feeds, watches or stalls, so that a new port member is written once here for them all.
class TestPort : public FolderPort {
public:
    // To choose the refusal, pass a null port first. With an inner port the refusal is never used,
    // since failures then come from that port.
    explicit TestPort(std::shared_ptr<FolderPort> inner = nullptr, WriteFailure refusal = WriteFailure::failed)
        : inner_(std::move(inner)), refusal_(refusal)
    {
    }

    QString name() const override { return inner_ ? inner_->name() : QStringLiteral("Test"); }
    EventStream<LibraryEvent> events() override
    {
        // Without an inner port each call makes a new stream and the port keeps no part of it, so
        // it cannot feed events later; a test that sends events must override this.
        return inner_ ? inner_->events() : std::move(EventStream<LibraryEvent>::make().first);
    }
    void close() override
    {
        // Alone, the port has nothing to close, and streams it handed out earlier are not touched.
        if (inner_)
            inner_->close();
    }
    NoteSource source(const NotePath& note) const override
    {
        // Alone, the source is built from the note's own filename, so tests can tell notes apart
        // by what they read.
        return inner_ ? inner_->source(note) : NoteSource::text(note.filename);
    }
    PortWrite<NoteEntry> createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken cancel) override
    {
        // The check comes before any move. When the write is refused, the arguments are simply
        // dropped and the cancel token is not consulted, so even a cancelled call reports the
        // refusal.
        if (!inner_)
            return refused<NoteEntry>(refusal_);
        return inner_->createNote(std::move(folder), std::move(title), naming, std::move(cancel));
    }
    PortWrite<FolderPath> createFolder(FolderPath parent, QString name, CancelToken cancel) override
    {
        if (!inner_)
            return refused<FolderPath>(refusal_);
        return inner_->createFolder(std::move(parent), std::move(name), std::move(cancel));
    }
    PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                             std::unordered_map<NotePath, NotePath> noteMoves, std::optional<LinkRewriting> links,
                             CancelToken cancel) override
    {
        if (!inner_)
            return refused<void>(refusal_);
        return inner_->relocate(std::move(moves), std::move(noteMoves), std::move(links), std::move(cancel));
    }
    PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem> items, CancelToken cancel) override
    {
        if (!inner_)
            return refused<std::vector<TrashedItem>>(refusal_);
        return inner_->trash(std::move(items), std::move(cancel));
    }
    PortWrite<void> putBack(std::vector<TrashedItem> items, CancelToken cancel) override
    {
        if (!inner_)
            return refused<void>(refusal_);
        return inner_->putBack(std::move(items), std::move(cancel));
    }
    PortWrite<void> deleteNow(std::vector<ProjectItem> items, CancelToken cancel) override
    {
        if (!inner_)
            return refused<void>(refusal_);
        return inner_->deleteNow(std::move(items), std::move(cancel));
    }
    PortWrite<void> emptyTrash(CancelToken cancel) override
    {
        if (!inner_)
            return refused<void>(refusal_);
        return inner_->emptyTrash(std::move(cancel));
    }
    PortWrite<void> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel) override
    {
        if (!inner_)
            return refused<void>(refusal_);
        return inner_->setColor(color, std::move(notes), std::move(cancel));
    }
    void reveal(std::vector<ProjectItem> items) override
    {
        if (inner_)
            inner_->reveal(std::move(items));
    }
    QCoro::Task<SearchHits> search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken cancel) override
    {
        // The query is handed back inside the empty result, so a caller can still match the answer
        // to what it asked; the set of notes plays no part.
        if (!inner_)
            return nothingFound(std::move(query));
        return inner_->search(std::move(query), std::move(notes), std::move(cancel));
    }
    QCoro::Task<ImageThumbnail> thumbnail(ImageFile image, int pixels) override
    {
        if (!inner_)
            return undecoded();
        return inner_->thumbnail(std::move(image), pixels);
    }
    std::shared_ptr<const ThumbnailSource> thumbnailSource() override
    {
        // Null when there is no inner port, so callers must check before use.
        return inner_ ? inner_->thumbnailSource() : nullptr;
    }
    PortWrite<QString> addImage(NewImage image, NotePath note, CancelToken cancel) override
    {
        if (!inner_)
            return refused<QString>(refusal_);
        return inner_->addImage(std::move(image), std::move(note), std::move(cancel));
    }
    // A port that refuses every write has rewritten no links, so this and the next member answer
    // empty.
    std::optional<FailedWrite> takeLinksLeft() override { return inner_ ? inner_->takeLinksLeft() : std::nullopt; }
    std::shared_ptr<LinkRestoration> takeRewritten() override { return inner_ ? inner_->takeRewritten() : nullptr; }

protected:
    // Borrowed, and null when the port stands alone. An override that calls through it must check
    // first, or call the TestPort version of the member, which already does.
    FolderPort* inner() const { return inner_.get(); }

private:
    // Coroutines of their own, taking what they answer by value: the port may be gone by
    // the time the caller awaits them.
    template <typename T>
    static PortWrite<T> refused(WriteFailure failure)
    {
        // The co_return makes this a coroutine, with the failure copied into its frame. It is
        // static so that the frame holds no pointer to the port; reading refusal_ here instead
        // would bring that dependence back.
        co_return Unexpected(failure);
    }
    static QCoro::Task<SearchHits> nothingFound(SearchQuery query) { co_return SearchHits{std::move(query), {}}; }
    static QCoro::Task<ImageThumbnail> undecoded() { co_return ImageThumbnail::unreadable(); }

    // Shared, so the inner port lives at least as long as this one. It is set only in the
    // constructor.
    std::shared_ptr<FolderPort> inner_;
    WriteFailure refusal_;
};

}  // namespace pennwick::testing
