#pragma once

#include "app/models/note-document/NotePaneSource.h"

namespace pennwick {

class AppModel;

// The open note's pane as the window's models answer it: the library's selection,
// entries and link targets, the window's editor requests and looks, and the organizer's
// renames and pictures.
class AppNotePane final : public NotePaneSource {
    Q_OBJECT
public:
    explicit AppNotePane(AppModel& model, QObject* parent = nullptr);

    OpenNote& openNote() override;
    std::size_t selectedNotes() const override;
    bool folderIsTrash() const override;
    std::optional<NoteColor> colorOf(const NotePath& note) const override;
    WikiTargets wikiTargets() const override;
    std::optional<EditorRequest> editorRequest() const override;
    NoteTextLooks looks() const override;
    std::shared_ptr<FolderPort> port() const override;

    bool addImages(std::vector<NewImage> images, const NotePath& note, ImagesStored stored) override;
    LinkOpening followLink(const QUrl& url, const NotePath& note) override;
    std::shared_ptr<AsyncTask> rename(const NotePath& note, const QString& name) override;

private:
    AppModel& model_;
};

}  // namespace pennwick
