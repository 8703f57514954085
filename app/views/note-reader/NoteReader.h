#pragma once

#include "app/views/note-reader/Reading.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/ReadingVersion.h"
#include "core/note-session/LinkOpening.h"
#include "core/preferences/NoteTextLooks.h"
#include "core/project-model/ProjectState.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace pennwick {

class NoteDocument;
class NoteImages;
class Project;
class ColumnCodeButtons;
class ColumnPictures;
class ReaderColumn;
class ReadingParts;

// The reading view of the open note: the note formatted, never changed by the view itself.
// Links go through `follow`, task boxes through `toggleTask`; everything else it reads.
// The reading is made, composed and laid out away from the GUI thread, in parts, and made
// again only when what it depends on changes; the old one stays on screen until the new one
// can take its place.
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
    // Reads the note again when its size or reading font changed.
    void setLooks(const NoteTextLooks& looks);
    void setEditing(NoteEditing editing);

    const ReadingVersion& version() const { return version_; }
    // Whether a reading has arrived, and whether it was empty.
    bool hasReading() const { return hasReading_; }
    bool showsEmptyPlaceholder() const;
    // Whether the note as it is now is on screen in full.
    bool isWhole() const;
    ReaderColumn* view() const { return column_; }
    ColumnPictures* pictures() const { return pictures_; }
    ColumnCodeButtons* codeButtons() const { return codeButtons_; }

    // A click on a link of the reader.
    void openLink(const QUrl& url);

signals:
    // A new reading is on screen in full.
    void readingShown();

protected:
    void changeEvent(QEvent* event) override;

private:
    ReaderStyle readerStyle() const;
    void versionMayHaveChanged();
    // Reads the note's text as it is now.
    void load();
    // Reads the text last read again, as the column's width or look asks.
    void read();
    void partsPlaced();

    QPointer<NoteDocument> document_;
    ReadingVersion version_;
    NoteEditing editing_ = NoteEditing::readOnly;
    const Handlers handlers_;

    QStackedLayout* pages_ = nullptr;
    QWidget* empty_ = nullptr;
    ReaderColumn* column_ = nullptr;
    ReadingParts* parts_ = nullptr;
    ColumnPictures* pictures_ = nullptr;
    ColumnCodeButtons* codeButtons_ = nullptr;
    QString text_;
    bool hasReading_ = false;
    bool loaded_ = false;
    bool asked_ = false;
};

}  // namespace pennwick
