#pragma once

#include "app/models/application/AppModel.h"
#include "app/models/application/NoteTasks.h"
#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/project-models/tests/ModelTestSupport.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoCloud.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <coroutine>
#include <map>
#include <vector>

namespace pennwick::testing {

// One application for the whole test program: the note's text document wants a GUI one.
// A program with widgets makes its own application first.
inline QCoreApplication& guiApplication()
{
    static int argc = 1;
    static char name[] = "pennwick-tests";
    static char* argv[] = {name, nullptr};
    if (auto* existing = QCoreApplication::instance())
        return *existing;
    // Never destroyed: work still queued on other threads at exit must not find it gone.
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// Runs the event loop until `done` holds or two seconds passed; says which.
inline bool runUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    guiApplication();
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Lets everything already due run, for `milliseconds`.
inline void runFor(int milliseconds)
{
    runUntil([] { return false; }, milliseconds);
}

// Awaits a task from a test.
template <typename T>
T finish(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto body = [&](QCoro::Task<T> t) -> QCoro::Task<void> { result.emplace(co_await std::move(t)); };
    auto running = body(std::move(task));
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    return std::move(*result);
}

inline void finish(QCoro::Task<void> task)
{
    bool done = false;
    auto body = [&](QCoro::Task<void> t) -> QCoro::Task<void> {
        co_await std::move(t);
        done = true;
    };
    auto running = body(std::move(task));
    EXPECT_TRUE(runUntil([&] { return done; }));
}

inline void finish(const std::shared_ptr<AsyncTask>& task)
{
    ASSERT_TRUE(task);
    EXPECT_TRUE(runUntil([&] { return task->isFinished(); }));
}

// Pictures kept in a map, counting what was looked up and stored.
class MapPictures final : public PictureStore {
public:
    std::optional<QImage> image(const ImageFile& file, int pixels) const override
    {
        auto found = images.find(key(file, pixels));
        if (found == images.end())
            return std::nullopt;
        return found->second;
    }
    void store(const QImage& image, const ImageFile& file, int pixels) override { images[key(file, pixels)] = image; }
    void removeAll() override
    {
        images.clear();
        ++emptied;
    }
    static QString key(const ImageFile& file, int pixels) { return QString::number(pixels) + u'/' + file.description(); }

    std::map<QString, QImage> images;
    int emptied = 0;
};

// A port in front of another that counts searches and decodes, and can hold a search or
// a note's creation until the test lets it go on.
class WatchedPort final : public FolderPort {
public:
    explicit WatchedPort(std::shared_ptr<FolderPort> inner) : inner_(std::move(inner)) {}

    std::vector<SearchQuery> searches;
    std::vector<ImageFile> decoded;
    Gate* searchGate = nullptr;
    Gate* createGate = nullptr;
    Gate* thumbnailGate = nullptr;
    int closed = 0;

    QString name() const override { return inner_->name(); }
    // With `holdEvents`, a listener hears nothing: the library stays loading.
    bool holdEvents = false;
    std::vector<StreamContinuation<LibraryEvent>> held;
    EventStream<LibraryEvent> events() override
    {
        if (!holdEvents)
            return inner_->events();
        auto [stream, continuation] = EventStream<LibraryEvent>::make();
        held.push_back(continuation);
        return std::move(stream);
    }
    void close() override
    {
        ++closed;
        inner_->close();
    }
    NoteSource source(const NotePath& note) const override { return inner_->source(note); }
    PortWrite<NoteEntry> createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken cancel) override
    {
        if (createGate)
            co_await createGate->wait();
        co_return co_await inner_->createNote(std::move(folder), std::move(title), naming, cancel);
    }
    PortWrite<FolderPath> createFolder(FolderPath parent, QString name, CancelToken cancel) override
    {
        return inner_->createFolder(std::move(parent), std::move(name), cancel);
    }
    PortWrite<void> relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                             std::unordered_map<NotePath, NotePath> noteMoves, std::optional<LinkRewriting> links,
                             CancelToken cancel) override
    {
        return inner_->relocate(std::move(moves), std::move(noteMoves), std::move(links), cancel);
    }
    PortWrite<std::vector<TrashedItem>> trash(std::vector<ProjectItem> items, CancelToken cancel) override
    {
        return inner_->trash(std::move(items), cancel);
    }
    PortWrite<void> putBack(std::vector<TrashedItem> items, CancelToken cancel) override
    {
        return inner_->putBack(std::move(items), cancel);
    }
    PortWrite<void> deleteNow(std::vector<ProjectItem> items, CancelToken cancel) override
    {
        return inner_->deleteNow(std::move(items), cancel);
    }
    PortWrite<void> emptyTrash(CancelToken cancel) override { return inner_->emptyTrash(cancel); }
    PortWrite<void> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel) override
    {
        return inner_->setColor(color, std::move(notes), cancel);
    }
    void reveal(std::vector<ProjectItem> items) override { inner_->reveal(std::move(items)); }
    QCoro::Task<SearchHits> search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken cancel) override
    {
        searches.push_back(query);
        if (searchGate)
            co_await searchGate->wait();
        co_return co_await inner_->search(std::move(query), std::move(notes), cancel);
    }
    // Every picture decodes to a small square, except those named "missing".
    QCoro::Task<ImageThumbnail> thumbnail(ImageFile image, int) override
    {
        decoded.push_back(image);
        if (thumbnailGate)
            co_await thumbnailGate->wait();
        if (image.filename.startsWith(u"missing"))
            co_return ImageThumbnail::unreadable();
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        co_return ImageThumbnail::image(picture);
    }
    PortWrite<QString> addImage(NewImage image, NotePath note, CancelToken cancel) override
    {
        return inner_->addImage(std::move(image), std::move(note), cancel);
    }

private:
    std::shared_ptr<FolderPort> inner_;
};

// One note of a project in memory: its folder, title, text and age in minutes.
struct NoteSpec {
    FolderPath folder;
    QString title;
    QString text;
    int minutesAgo = 0;
    FixtureFolder::Note note() const { return {folder, title, text, minutesAgo, NoteColor::none, std::nullopt}; }
};

// A window's model over memory, and what it is made of.
struct ModelFixture {
    ModelFixture()
    {
        guiApplication();
        pictures = std::make_shared<MapPictures>();
        model = std::make_unique<AppModel>(AppModel::Environment{&defaults, &cloud, &account,
                                                                 PreferencesReach::thisComputerOnly, pictures, nullptr});
    }
    ~ModelFixture()
    {
        model.reset();
        runFor(1);
    }

    // Opens a project of these notes and waits until the library has read it.
    std::shared_ptr<WatchedPort> openProject(const std::vector<NoteSpec>& specs,
                                             std::optional<WriteFailure> refusal = std::nullopt)
    {
        std::vector<FixtureFolder::Note> notes;
        for (const auto& spec : specs)
            notes.push_back(spec.note());
        auto port = std::make_shared<WatchedPort>(std::make_shared<FixtureFolder>(
            QStringLiteral("Notes"), notes, Instant::fromSeconds(1'800'000'000), refusal));
        auto task = model->startOpening([this, port](CancelToken cancel) -> QCoro::Task<void> {
            co_await model->switchToPort(port, FolderAccess::readWrite, cancel);
        });
        finish(task);
        EXPECT_TRUE(runUntil([&] { return model->library().state().phase() == LibraryState::Phase::ready(); }));
        return port;
    }

    // Selects one note in the list; the model opens it.
    void openNote(const NotePath& note)
    {
        model->library().select(Selection(FolderSelection::folder(note.folder), {note}));
        settle();
        ASSERT_TRUE(model->openNote().state().isOpen(note));
    }

    // Waits until the open note has caught up with the selection.
    void settle()
    {
        EXPECT_TRUE(runUntil([&] {
            const auto& showing = model->noteTasks().showing();
            return !showing || showing->isFinished();
        }));
    }

    MemoryDefaultsStore defaults;
    NoCloudStore cloud;
    NoAccount account;
    std::shared_ptr<MapPictures> pictures;
    std::unique_ptr<AppModel> model;
};

inline FolderPath folderOf(std::initializer_list<const char*> names)
{
    QStringList components;
    for (const char* n : names)
        components.push_back(QString::fromUtf8(n));
    return FolderPath(components);
}

}  // namespace pennwick::testing
