/*
 * Answers the note pane's questions from the window's model and keeps no state of its own beyond
 * the reference to it. Reads go to the library, the project or the model at each call, while
 * renames and added pictures go to the organizer. Signals of those models are passed on as the
 * pane's own, which tells it when to ask again. The model must outlive this object.
 */
#include "app/models/application/AppNotePane.h"

#include "app/models/application/AppModel.h"
#include "app/models/organizer/Organizer.h"

namespace pennwick {

AppNotePane::AppNotePane(AppModel& model, QObject* parent) : NotePaneSource(parent), model_(model)
{
    Library& library = model.library();
    // The list deduces one pointer type, so a signal with other parameters needs its own connect
    // call.
    for (auto changed : {&Library::selectionChanged, &Library::overviewChanged, &Library::trashChanged,
                         &Library::awaitingChanged, &Library::wikiTargetsChanged})
        connect(&library, changed, this, &NotePaneSource::changed);
    connect(&model, &AppModel::pendingFindChanged, this, &NotePaneSource::changed);
    // A new colour of the open note reaches the library as a change of its entry.
    connect(&library, &Library::stateChanged, this, &NotePaneSource::colorsChanged);
    connect(&model, &AppModel::looksChanged, this, &NotePaneSource::looksChanged);
    connect(&model.project(), &Project::stateChanged, this, &NotePaneSource::projectChanged);
}

OpenNote& AppNotePane::openNote() { return model_.openNote(); }

std::size_t AppNotePane::selectedNotes() const { return model_.library().selection().notes.size(); }

bool AppNotePane::folderIsTrash() const { return !model_.library().selection().folder.isOutsideTrash(); }

std::optional<NoteColor> AppNotePane::colorOf(const NotePath& note) const
{
    // The library may have no entry for the note, and then there is no colour to give.
    const auto entry = model_.library().entry(note);
    if (!entry)
        return std::nullopt;
    return entry->color;
}

WikiTargets AppNotePane::wikiTargets() const { return model_.library().wikiTargets(); }

std::optional<EditorRequest> AppNotePane::editorRequest() const { return model_.editorRequest(); }

NoteTextLooks AppNotePane::looks() const { return model_.looks(); }

std::shared_ptr<FolderPort> AppNotePane::port() const { return model_.project().port(); }

bool AppNotePane::addImages(std::vector<NewImage> images, const NotePath& note, ImagesStored stored)
{
    // True means only that a task was started; the texts arrive later through the callback, which
    // may be empty and is checked before it is called.
    auto task = model_.organizer().addImages(std::move(images), note, [stored](const QStringList& texts) {
        if (stored)
            stored(std::vector<QString>(texts.begin(), texts.end()));
    });
    return task != nullptr;
}

LinkOpening AppNotePane::followLink(const QUrl& url, const NotePath& note)
{
    // The note's folder goes along as the place the link is followed from.
    return model_.followLink(url, note.folder);
}

std::shared_ptr<AsyncTask> AppNotePane::rename(const NotePath& note, const QString& name)
{
    return model_.organizer().rename(ProjectItem::note(note), name);
}

}  // namespace pennwick

#include "moc_AppNotePane.cpp"
