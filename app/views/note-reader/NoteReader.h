#pragma once

#include "app/views/note-reader/Reading.h"
#include "app/views/note-reader/PictureBlock.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "core/note-session/LinkOpening.h"
#include "core/project-model/ProjectState.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QStackedLayout;
class QTimer;

namespace pennwick {

class AsyncTask;
class NoteDocument;
class NoteImages;
class Project;
class ReaderView;

// The reading view of the open note: the note formatted, never changed by the view itself.
// Links go through `follow`, task boxes through `toggleTask`; everything else it reads.
// The reading is made and composed away from the GUI thread and replaced only when what it
// depends on changes; the old one stays on screen until the new one is ready.
class NoteReader final : public QWidget {
    Q_OBJECT
public:
    using Follow = std::function<LinkOpening(const QUrl&)>;
    // `tasks` boxes in the reading shown, which read the note's first `reach` units (none:
    // the whole note).
    using ToggleTask = std::function<void(std::int64_t number, std::int64_t tasks, std::optional<qsizetype> reach)>;
    // What the reader's clicks do, fixed for its life. How links that leave the application
    // open, and the beep, are the system's when left empty.
    struct Handlers {
        Follow follow;
        ToggleTask toggleTask;
        std::function<void(const QUrl&)> openOutside;
        std::function<void()> beep;
    };

    NoteReader(NoteDocument* document, Project* project, std::shared_ptr<NoteImages> images, Handlers handlers,
               QWidget* parent = nullptr);
    ~NoteReader() override;

    void setFolder(const FolderPath& folder);
    void setTargets(std::shared_ptr<const WikiTargets> targets);
    void setTextSize(TextSize size);
    void setFace(NoteFont face);
    void setEditing(NoteEditing editing);

    const ReadingVersion& version() const { return version_; }
    // Whether a reading has arrived, and whether it was empty.
    bool hasReading() const { return hasReading_; }
    bool showsEmptyPlaceholder() const;
    ReaderView* view() const { return view_; }

    // A click on a link of the reader.
    void openLink(const QUrl& url);

signals:
    // A new reading is on screen.
    void readingShown();

private:
    struct PictureLoad {
        std::optional<PictureBlock::Request> request;
        std::shared_ptr<AsyncTask> task;
    };

    ReaderStyle readerStyle() const;
    void versionMayHaveChanged();
    void load();
    void adopt(ComposedReading reading, std::uint64_t generation);
    // `kept`: how many of the pieces on screen, or of the part's when the part came before
    // `rest`, `rest` reads the same.
    void continueWith(std::shared_ptr<const Reading> rest, std::size_t kept, std::optional<qsizetype> reach,
                      std::uint64_t generation);
    void composeSlice();
    void updatePictures();
    void showDecoded(const ReaderMark& mark, const QImage& image);
    void showPlaceholder(const ReaderMark& mark, PictureBlock::Look look);

    QPointer<NoteDocument> document_;
    QPointer<Project> project_;
    std::shared_ptr<NoteImages> images_;
    ReadingVersion version_;
    NoteEditing editing_ = NoteEditing::readOnly;
    const Handlers handlers_;

    QStackedLayout* pages_ = nullptr;
    QWidget* nothing_ = nullptr;
    QWidget* empty_ = nullptr;
    ReaderView* view_ = nullptr;
    bool hasReading_ = false;
    bool loaded_ = false;
    std::uint64_t generation_ = 0;
    // The generation the composing thread still works for; an older one stops early.
    std::shared_ptr<std::atomic<std::uint64_t>> latest_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    // The whole of a long note whose first screens are on screen, or a first part of it
    // until the whole comes, the rest of which is added to them a slice at a time, and how
    // many pieces the next slice adds.
    std::shared_ptr<const Reading> rest_;
    bool restIsWhole_ = false;
    std::size_t slicePieces_ = 0;
    QTimer* sliceTimer_ = nullptr;
    std::unordered_map<ReadingPiece::ID, PictureLoad> pictures_;
    std::unordered_map<ReadingPiece::ID, QImage> decoded_;
};

}  // namespace pennwick
