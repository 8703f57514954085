#include "app/models/organizer/Organizer.h"

#include "core/markdown/ImageAttachment.h"
#include "core/project-model/DailyNote.h"
#include "core/project-model/TodaysNote.h"

#include <QPointer>

namespace pennwick {

Organizer::Task Organizer::newNote()
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || !check_.mayCreateNote())
        return nullptr;
    const FolderPath folder = library_.selection().folder.targetFolder();
    return startWrite(WriteAction::createNote, [this, port, folder](CancelToken cancel) -> QCoro::Task<Outcome> {
        auto created = co_await port->createNote(folder, tr("Untitled"), NoteNaming::nextFree, cancel);
        if (!created.hasValue())
            co_return Unexpected(created.error());
        if (!cancel.isCancelled())
            library_.expect(AwaitedWrite::created(created->path, preferences_.values().newNoteStart));
        co_return Outcome();
    }, {ProjectItem::folder(folder)});
}

void Organizer::askNewFolder(const std::optional<FolderPath>& in)
{
    if (!in && !check_.mayCreateNote())
        return;
    if (!check_.mayWrite())
        return;
    setQuestion(OrganizeQuestion::newFolder(in ? *in : library_.selection().folder.targetFolder()));
}

Organizer::Task Organizer::createFolder(const QString& name, const FolderPath& in)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || !check_.mayWrite())
        return nullptr;
    return startWrite(
        WriteAction::createFolder,
        [this, name, in, port](CancelToken cancel) { return creatingFolder(name, in, port, cancel); },
        {ProjectItem::folder(in)});
}

QCoro::Task<Organizer::Outcome> Organizer::creatingFolder(QString name, FolderPath in, std::shared_ptr<FolderPort> port,
                                                          CancelToken cancel)
{
    QPointer<Organizer> self(this);
    auto creating = port->createFolder(in, name, cancel);
    const auto created = co_await std::move(creating);
    if (!created)
        co_return Unexpected(created.error());
    if (self && !cancel.isCancelled())
        library_.expect(AwaitedWrite::createdFolder(*created));
    co_return Outcome();
}

std::optional<TodayRow> Organizer::todayRow(const QString& title) const
{
    const TodaysNote today{preferences_.values().dailyFolder, title};
    return TodayRow::forListing(today, library_.selection().folder, search_.state().query.words(), library_.state());
}

Organizer::Task Organizer::openTodaysNote(Instant date)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || !check_.mayCreateNote() || !check_.mayOrganize())
        return nullptr;
    const QString title = DailyNote::title(date, zone_);
    const DailyNote::Step step =
        DailyNote::step(preferences_.values().dailyFolder, title, tr("Diary"), library_.state());
    const std::optional<TodayRow> row = todayRow(title);
    switch (step.kind()) {
    case DailyNote::Step::Kind::ask:
        setQuestion(OrganizeQuestion::dailyFolder(*step.question()));
        return nullptr;
    case DailyNote::Step::Kind::open: {
        const NotePath& note = *step.note();
        library_.showNote(note, row ? row->notePath(note) : std::nullopt);
        return nullptr;
    }
    case DailyNote::Step::Kind::create: break;
    }
    // Which note to pin is known once the port names the note it created or found.
    return startWrite(
        WriteAction::createDailyNote,
        [this, title = *step.title(), folder = *step.folder(), row, port](CancelToken cancel) {
            return creatingDailyNote(title, folder, row, port, cancel);
        },
        {ProjectItem::folder(*step.folder())}, true);
}

QCoro::Task<Organizer::Outcome> Organizer::creatingDailyNote(QString title, FolderPath folder,
                                                             std::optional<TodayRow> row,
                                                             std::shared_ptr<FolderPort> port, CancelToken cancel)
{
    QPointer<Organizer> self(this);
    auto creating = port->createNote(folder, title, NoteNaming::existing, cancel);
    const auto entry = co_await std::move(creating);
    if (!entry)
        co_return Unexpected(entry.error());
    if (self && !cancel.isCancelled())
        library_.expect(AwaitedWrite::created(entry->path, NoteStart::text),
                        row ? row->notePath(entry->path) : std::nullopt);
    co_return Outcome();
}

Organizer::Task Organizer::answerDailyFolder(const QString& name, const FolderPath& place, Instant date)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || !check_.mayCreateNote() || !check_.mayOrganize())
        return nullptr;
    const auto choice = DailyNote::folderChoice(name, place, library_.state());
    if (!choice)
        return reportFailure(WriteAction::createDailyNote, choice.error());
    if (choice->kind() == DailyNote::FolderChoice::Kind::existing) {
        storeDailyFolder(choice->folder());
        return openTodaysNote(date);
    }
    const QString title = DailyNote::title(date, zone_);
    return startWrite(
        WriteAction::createDailyNote,
        [this, name = *choice->name(), place = *choice->place(), title, port](CancelToken cancel) {
            return creatingDailyFolder(name, place, title, port, cancel);
        },
        {ProjectItem::folder(*choice->place())}, true);
}

QCoro::Task<Organizer::Outcome> Organizer::creatingDailyFolder(QString name, FolderPath place, QString title,
                                                               std::shared_ptr<FolderPort> port, CancelToken cancel)
{
    QPointer<Organizer> self(this);
    auto creatingFolder = port->createFolder(place, name, cancel);
    const auto folder = co_await std::move(creatingFolder);
    if (!folder)
        co_return Unexpected(folder.error());
    if (!self || cancel.isCancelled())
        co_return Outcome();
    storeDailyFolder(*folder);
    auto creatingNote = port->createNote(*folder, title, NoteNaming::existing, cancel);
    const auto entry = co_await std::move(creatingNote);
    if (!entry)
        co_return Unexpected(entry.error());
    if (self && !cancel.isCancelled())
        library_.expect(AwaitedWrite::created(entry->path, NoteStart::text));
    co_return Outcome();
}

void Organizer::storeDailyFolder(const FolderPath& folder)
{
    // The preferences remake their sync first when its account changed.
    preferences_.setDailyFolder(folder);
}

Organizer::Task Organizer::addImages(std::vector<NewImage> images, const NotePath& note, ImagesAdded completion)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || images.empty())
        return nullptr;
    const OpenNote::State& state = openNote_.state();
    if (!state.isOpen(note) || state.document()->access() != NoteAccess::editable)
        return nullptr;
    if (!check_.mayWrite())
        return nullptr;
    std::shared_ptr<NoteDocument> document = state.sharedDocument();
    auto done = std::make_shared<ImagesAdded>(std::move(completion));
    FolderWrites::Operation body = [this, images = std::move(images), document, done, port](CancelToken cancel) {
        return addingImages(images, document, *done, port, cancel);
    };
    return writes_.enqueue(WriteAction::addImage, std::move(body), [done] { (*done)({}); });
}

QCoro::Task<Organizer::Outcome> Organizer::addingImages(std::vector<NewImage> images,
                                                        std::shared_ptr<NoteDocument> document,
                                                        ImagesAdded completion, std::shared_ptr<FolderPort> port,
                                                        CancelToken cancel)
{
    QPointer<Organizer> self(this);
    // Compared by identity: a note renamed or moved meanwhile still gets its pictures.
    const auto stillEditable = [&] {
        const OpenNote::State& state = openNote_.state();
        return state.kind() == OpenNote::State::Kind::open && state.document() == document.get() &&
               document->access() == NoteAccess::editable;
    };
    if (!stillEditable()) {
        completion({});
        co_return Outcome();
    }
    QStringList texts;
    for (NewImage& image : images) {
        if (!self || cancel.isCancelled()) {
            completion({});
            co_return Outcome();
        }
        const NotePath note = openNote_.state().path();
        const QString words = image.words;
        auto adding = port->addImage(std::move(image), note, cancel);
        const auto stored = co_await std::move(adding);
        if (!stored) {
            completion(cancel.isCancelled() ? QStringList() : texts);
            co_return Unexpected(stored.error());
        }
        texts.append(ImageAttachment::markdown(words, *stored));
    }
    completion(cancel.isCancelled() ? QStringList() : texts);
    co_return Outcome();
}

}  // namespace pennwick
