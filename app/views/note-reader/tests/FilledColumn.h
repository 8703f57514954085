#pragma once

// A reading column of a long note in parts, with its pictures and copy buttons, and a port
// that decodes the pictures it is given.

#include "app/views/note-reader/tests/PartsHere.h"
#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/project-models/Project.h"
#include "app/views/note-reader/ColumnCodeButtons.h"
#include "app/views/note-reader/ColumnMarks.h"
#include "app/views/note-reader/ColumnPictures.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReadingParts.h"
#include "app/views/note-view/NoteImages.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"
#include "testing/TestPort.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <map>
#include <memory>

namespace pennwick::columntest {

// A port that decodes the pictures it is given, by their file names, when asked, and finds
// no other.
class PicturePort final : public pennwick::testing::TestPort {
public:
    std::map<QString, QImage> pictures;
    int asked = 0;

    QCoro::Task<ImageThumbnail> thumbnail(ImageFile image, int) override
    {
        ++asked;
        const auto it = pictures.find(image.filename);
        return answer(it == pictures.end() ? QImage() : it->second);
    }

private:
    static QCoro::Task<ImageThumbnail> answer(QImage picture)
    {
        co_return picture.isNull() ? ImageThumbnail::unreadable() : ImageThumbnail::image(std::move(picture));
    }
};

inline ImageFile attachment(const QString& name)
{
    return ImageFile{FolderPath{{QStringLiteral("Attachments")}}, name};
}

inline QImage filled(QSize size, const QColor& colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// A note longer than three first screens with `middle` in its second part.
inline QString longNote(const QString& middle)
{
    QString filler;
    for (int i = 0; filler.size() < ReadingParts::firstScreensUnits + 2000; ++i)
        filler += QStringLiteral("## Bed %1\n\nA paragraph long enough to wrap in the column, about the bed "
                                 "numbered %1 and what grows in it.\n\n")
                      .arg(i);
    return filler + middle + filler + filler;
}

// A column of a long note in three parts, with its pictures and copy buttons.
struct Filled {
    bool started = (pennwick::testing::application<QApplication>(), true);
    std::shared_ptr<PicturePort> port = std::make_shared<PicturePort>();
    std::shared_ptr<NoteImages> images = std::make_shared<NoteImages>();
    Project project;
    ReaderColumn view;
    ColumnPictures* pictures = nullptr;
    ColumnCodeButtons* buttons = nullptr;
    QString text;

    explicit Filled(QString note, QSize size = QSize(640, 400)) : text(std::move(note))
    {
        project.installPort(port);
        view.resize(size);
        view.show();
        pennwick::testing::settle();
        pictures = new ColumnPictures(&view, &project, images);
        buttons = new ColumnCodeButtons(&view);
        fill();
        pennwick::testing::settle();
        // The scroll bar the parts brought narrowed the column: they come again at its width.
        if (view.part(0).document->textWidth() != view.documentWidth())
            fill();
    }

    // Reads the note into a new column, its parts laid out here in turn.
    void fill()
    {
        view.setReaderStyle(readertest::plainStyle());
        readertest::fillHere(view, text, 2);
    }

    // Decoded for every width bucket the offscreen screen may ask for.
    void cache(const QImage& picture, const QString& name)
    {
        for (int pixels = 512; pixels <= 4096; pixels += 512)
            images->store(picture, attachment(name), pixels);
    }

    ColumnMarks::Found mark(ReaderMark::Kind kind, int nth = 0) const
    {
        for (std::size_t k = 0; k < view.placedParts(); ++k)
            for (const ReaderMark& m : view.part(k).marks)
                if (m.kind == kind && nth-- == 0)
                    return {k, &m};
        return {};
    }
    QRectF rect(const ColumnMarks::Found& found) const { return view.partMarks(found.part).markRect(*found.mark); }
    double partHeight(std::size_t k) const { return view.partTop(k + 1) - view.partTop(k); }
    int scrolled() const { return view.verticalScrollBar()->value(); }
    // Scrolls the mark's top to `below` pixels under the viewport's top.
    void scrollTo(const ColumnMarks::Found& found, int below = 100)
    {
        view.verticalScrollBar()->setValue(int(rect(found).top()) - below);
    }
    QTextBlock pictureBlock(const ColumnMarks::Found& found) const
    {
        return view.part(found.part).document->findBlockByNumber(found.mark->firstBlock + 1);
    }
};

}  // namespace pennwick::columntest
