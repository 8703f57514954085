#pragma once

#include "app/models/application/AppModel.h"
#include "app/models/application/OpenNoteFollower.h"
#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/project-models/tests/ModelTestSupport.h"
#include "testing/TestPort.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "testing/ProjectPaths.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <coroutine>
#include <map>
#include <vector>

namespace pennwick::testing {

// Lets everything already due run, for `milliseconds`.
inline void runFor(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

// Awaits a task from a test.
template <typename T>
T finish(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto body = [&](QCoro::Task<T> t) -> QCoro::Task<void> { result.emplace(co_await std::move(t)); };
    auto running = body(std::move(task));
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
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
    EXPECT_TRUE(waitUntil([&] { return done; }));
}

inline void finish(const std::shared_ptr<AsyncTask>& task)
{
    ASSERT_TRUE(task);
    EXPECT_TRUE(waitUntil([&] { return task->isFinished(); }));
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
class WatchedPort final : public TestPort {
public:
    explicit WatchedPort(std::shared_ptr<FolderPort> inner) : TestPort(std::move(inner)) {}

    std::vector<SearchQuery> searches;
    std::vector<ImageFile> decoded;
    Gate* searchGate = nullptr;
    Gate* createGate = nullptr;
    Gate* thumbnailGate = nullptr;
    int closed = 0;

    // With `holdEvents`, a listener hears nothing: the library stays loading.
    bool holdEvents = false;
    std::vector<StreamContinuation<LibraryEvent>> held;
    EventStream<LibraryEvent> events() override
    {
        if (!holdEvents)
            return TestPort::events();
        auto [stream, continuation] = EventStream<LibraryEvent>::make();
        held.push_back(continuation);
        return std::move(stream);
    }
    void close() override
    {
        ++closed;
        TestPort::close();
    }
    PortWrite<NoteEntry> createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken cancel) override
    {
        if (createGate)
            co_await createGate->wait();
        co_return co_await TestPort::createNote(std::move(folder), std::move(title), naming, cancel);
    }
    QCoro::Task<SearchHits> search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken cancel) override
    {
        searches.push_back(query);
        if (searchGate)
            co_await searchGate->wait();
        co_return co_await TestPort::search(std::move(query), std::move(notes), cancel);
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
    explicit ModelFixture(std::shared_ptr<NotePrinter> printer = nullptr)
    {
        // The note's text document wants a GUI application; a program with widgets makes
        // its own first.
        application<QGuiApplication>();
        pictures = std::make_shared<MapPictures>();
        model = std::make_unique<AppModel>(AppModel::Environment{&defaults, &cloud, &account,
                                                                 PreferencesReach::thisComputerOnly, pictures, nullptr,
                                                                 std::move(printer)});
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
        EXPECT_TRUE(waitUntil([&] { return model->library().state().phase() == LibraryState::Phase::ready(); }));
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
        EXPECT_TRUE(waitUntil([&] {
            const auto& showing = model->openNoteFollower().showing();
            return !showing || showing->isFinished();
        }));
    }

    MemoryDefaultsStore defaults;
    NoCloudStore cloud;
    NoAccount account;
    std::shared_ptr<MapPictures> pictures;
    std::unique_ptr<AppModel> model;
};

}  // namespace pennwick::testing
