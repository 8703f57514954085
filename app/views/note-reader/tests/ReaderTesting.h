#pragma once

#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ColumnMarks.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-view/NoteImages.h"
#include "app/models/project-models/Project.h"
#include "testing/QtEvents.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QScrollBar>

#include <memory>

namespace pennwick::readertest {

// A project in memory with a picture cache that pictures can be put in.
struct PictureProject {
    bool started = (pennwick::testing::application<QApplication>(), true);
    std::shared_ptr<NoteImages> images = std::make_shared<NoteImages>();
    Project project;

    explicit PictureProject(const QString& name = QStringLiteral("Notes"))
    {
        project.installPort(
            std::make_shared<FixtureFolder>(name, std::vector<FixtureFolder::Note>{}, Instant::fromSeconds(1'700'000'000)));
    }
    // Decoded for every width bucket the offscreen screen may ask for.
    void cache(const QImage& picture, const QString& name)
    {
        const ImageFile file{FolderPath{{QStringLiteral("Attachments")}}, name};
        for (int pixels = 512; pixels <= 4096; pixels += 512)
            images->store(picture, file, pixels);
    }
};

// A reader of a note held in memory, shown offscreen at a fixed size.
struct Reader {
    std::unique_ptr<NoteDocument> document;
    std::unique_ptr<NoteReader> reader;

    explicit Reader(QStringView text, Project* project = nullptr, std::shared_ptr<NoteImages> images = nullptr,
                    NoteReader::Handlers handlers = {})
    {
        pennwick::testing::application<QApplication>();
        document = NoteDocument::fromText(text);
        reader = std::make_unique<NoteReader>(document.get(), project, std::move(images), std::move(handlers));
        reader->resize(640, 900);
        reader->show();
    }

    // Waits for the reading of the document as it is now.
    bool settle()
    {
        int before = shown;
        if (!connected) {
            QObject::connect(reader.get(), &NoteReader::readingShown, [this] { ++shown; });
            connected = true;
            before = -1;
        }
        // A note of megabytes under the sanitizers on a busy machine reads for tens of seconds.
        return testing::waitUntil([&] { return reader->hasReading() && shown > before && reader->isWhole(); },
                                  120'000);
    }

    // The `nth` mark of `kind` down the placed parts, and its part.
    ColumnMarks::Found partMark(ReaderMark::Kind kind, int nth = 0) const
    {
        ReaderColumn* column = reader->view();
        for (std::size_t i = 0; i < column->placedParts(); ++i)
            for (const ReaderMark& m : column->part(i).marks)
                if (m.kind == kind && nth-- == 0)
                    return {i, &m};
        return {};
    }
    const ReaderMark* mark(ReaderMark::Kind kind, int nth = 0) const { return partMark(kind, nth).mark; }
    // The middle of the task box of the `nth` mark of `kind`, in the viewport.
    QPoint taskBox(ReaderMark::Kind kind, int nth = 0) const
    {
        ReaderColumn* column = reader->view();
        const ColumnMarks::Found m = partMark(kind, nth);
        if (!m.mark)
            return {};
        return column->toViewport(column->partMarks(m.part).taskBoxRect(*m.mark).center()).toPoint();
    }
    // Whether the column shows the whole of the note as it is now.
    bool whole() const { return reader->view()->isWhole(); }

    int shown = 0;
    bool connected = false;
};

}  // namespace pennwick::readertest
