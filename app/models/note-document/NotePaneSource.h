#pragma once

#include "app/models/project-folder/NewImage.h"
#include "core/markdown/WikiTargets.h"
#include "core/note-session/EditorRequest.h"
#include "core/note-session/LinkOpening.h"
#include "core/preferences/NoteTextLooks.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

class AsyncTask;
class FolderPort;
class OpenNote;

// What the open note's pane reads of the window's models and asks of them, with a signal
// for each kind of change it must read again. The window's models answer it once for the
// life of the pane, so a new preference, project or selection needs nothing made anew;
// tests answer with a few values of their own.
class NotePaneSource : public QObject {
    Q_OBJECT
public:
    // The Markdown text of each picture stored, in the order they were handed in.
    using ImagesStored = std::function<void(const std::vector<QString>& texts)>;

    using QObject::QObject;

    virtual OpenNote& openNote() = 0;
    virtual std::size_t selectedNotes() const = 0;
    virtual bool folderIsTrash() const = 0;
    // The note's colour as the library has it; none when the library holds no entry.
    virtual std::optional<NoteColor> colorOf(const NotePath& note) const = 0;
    virtual WikiTargets wikiTargets() const = 0;
    virtual std::optional<EditorRequest> editorRequest() const = 0;
    virtual NoteTextLooks looks() const = 0;
    // The project's folder, whose pictures the editor shows; none while no project is open.
    virtual std::shared_ptr<FolderPort> port() const = 0;

    // Pictures pasted into the note, to store beside it: whether they were taken.
    virtual bool addImages(std::vector<NewImage> images, const NotePath& note, ImagesStored stored) = 0;
    virtual LinkOpening followLink(const QUrl& url, const NotePath& note) = 0;
    // Starts renaming the note; none when no rename started (another write runs, say).
    virtual std::shared_ptr<AsyncTask> rename(const NotePath& note, const QString& name) = 0;

signals:
    // The selection, the library's listing, the trash or the waiting editor request changed.
    void changed();
    // The library's entries changed, and with them perhaps the open note's colour.
    void colorsChanged();
    void looksChanged();
    // Another project opened or closed.
    void projectChanged();
};

}  // namespace pennwick
