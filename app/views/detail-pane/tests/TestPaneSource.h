#pragma once

#include "app/models/note-document/NotePaneSource.h"
#include "app/models/note-document/OpenNote.h"
#include "platform/execution/AsyncTask.h"

#include <utility>
#include <vector>

namespace pennwick::testing {

// The pane's models as a test sets them: an open-note model and a few plain values, with
// the renames it was asked for. A test changes a value and then says so with the signal.
class TestPaneSource final : public NotePaneSource {
public:
    OpenNote note;
    std::size_t selected = 1;
    std::optional<NoteColor> color;
    std::optional<EditorRequest> request;
    NoteTextLooks textLooks;
    std::vector<std::pair<NotePath, QString>> renames;

    OpenNote& openNote() override { return note; }
    std::size_t selectedNotes() const override { return selected; }
    bool folderIsTrash() const override { return false; }
    std::optional<NoteColor> colorOf(const NotePath&) const override { return color; }
    WikiTargets wikiTargets() const override { return WikiTargets::empty(); }
    std::optional<EditorRequest> editorRequest() const override { return request; }
    NoteTextLooks looks() const override { return textLooks; }
    std::shared_ptr<FolderPort> port() const override { return nullptr; }
    bool addImages(std::vector<NewImage>, const NotePath&, ImagesStored) override { return false; }
    LinkOpening followLink(const QUrl&, const NotePath&) override { return LinkOpening::ignored(); }
    std::shared_ptr<AsyncTask> rename(const NotePath& path, const QString& name) override
    {
        renames.emplace_back(path, name);
        return AsyncTask::start([](CancelToken) -> QCoro::Task<void> { co_return; });
    }
};

}  // namespace pennwick::testing
