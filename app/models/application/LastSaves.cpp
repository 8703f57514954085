/*
 * Saves edited notes when the event loop will not run again. It first starts a write for each
 * edited document without a conflict on disk, then waits for the writer's thread, and last checks
 * each result, copying what was not written. One deadline covers all the waiting: with a patience
 * of 2000 ms, 1500 ms spent draining leaves 500 ms for all remaining writes together.
 */
#include "app/models/application/LastSaves.h"

#include "app/models/application/UnsavedCopies.h"
#include "app/models/note-document/OpenNote.h"
#include "platform/app-log/AppLog.h"

#include <algorithm>
#include <future>
#include <optional>

namespace pennwick {

namespace {

struct LastSave {
    NotePath path;
    std::shared_ptr<NoteDocument> document;
    std::optional<std::future<NoteSaved>> write;  // none: the copy is all that is left
};

bool written(LastSave& save, std::chrono::steady_clock::time_point deadline)
{
    // A write that has already finished still counts as ready after the deadline, so only
    // unfinished ones are given up.
    if (!save.write || save.write->wait_until(deadline) != std::future_status::ready)
        return false;
    const NoteSaved saved = save.write->get();
    if (saved.kind == NoteSaved::Kind::failed)
        AppLog::app(AppLog::Level::error, AppLog::format(u"note save failed: %{public}s", {saved.error}));
    return saved.kind == NoteSaved::Kind::written;
}

}  // namespace

void saveBeforeEnd(const OpenNote& openNote, const QString& copiesFolder, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::vector<LastSave> saves;
    const auto add = [&saves](const NotePath& path, const std::shared_ptr<NoteDocument>& document) {
        // The same document can be both open and listed as unsaved or closing; comparing pointers
        // keeps it from being written twice.
        if (!document || !document->location() || !document->isEdited()
            || std::any_of(saves.begin(), saves.end(), [&](const LastSave& s) { return s.document == document; }))
            return;
        // A file changed or deleted by someone else is not written over unasked.
        const NoteDocument::SaveProblem problem = document->saveProblem();
        const bool conflict = problem == NoteDocument::SaveProblem::changedOnDisk
                              || problem == NoteDocument::SaveProblem::goneFromDisk;
        saves.push_back({path, document, conflict ? std::nullopt : std::optional(document->writeBeforeEnd())});
    };
    const OpenNote::State& state = openNote.state();
    if (state.kind() == OpenNote::State::Kind::open)
        add(state.path(), state.sharedDocument());
    for (const OpenNote::Unsaved& kept : openNote.unsaved())
        add(kept.path, kept.document);
    for (const OpenNote::Unsaved& closing : openNote.closingNotes())
        add(closing.path, closing.document);
    // Saves already on their way (a closed note's among them) end before the program does.
    auto drained = std::make_shared<std::promise<void>>();
    // The promise is shared because the posted call may run after the deadline, when this function
    // has already returned.
    NoteDocument::writer().post([drained] { drained->set_value(); });
    drained->get_future().wait_until(deadline);
    for (LastSave& save : saves)
        if (!written(save, deadline))
            keepUnsavedCopyNow(save.path, save.document->snapshot().bytes(), copiesFolder);
}

}  // namespace pennwick
