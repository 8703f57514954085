// Pictures pasted into a note are stored through the folder port and come back as image
// lines where they were pasted; notes dropped on the text become links.

#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/views/note-editor/PastedData.h"
#include "app/views/note-editor/tests/EditorHarness.h"
#include "app/models/organizer/ProjectItemDrag.h"
#include "testing/QtApplication.h"

#include <qcoro/qcorotask.h>

#include <QBuffer>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testpaths;
using editortest::Harness;

namespace pasteAndDropTest {

// The buffer writes straight into `bytes`, which is declared first and so outlives it.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs a task to its end in a nested event loop and hands its value back to plain test code. The
// optional lets T be a type without a default constructor.
template <typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> out;
    // The lambda captures nothing and takes the task and the target as parameters, because
    // parameters live in the coroutine's own frame while captures would live only as long as the
    // lambda.
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>* result) -> QCoro::Task<void> {
        result->emplace(co_await std::move(t));
    }(std::move(task), &out));
    return std::move(*out);
}

// Holds the pictures handed over for storing until the test lets the port store them.
struct WaitingImages {
    // The pictures of one request together with the callback that answers it, so that a test can
    // answer long after the paste.
    struct Batch {
        std::vector<NewImage> images;
        NoteTextView::ImagesStored done;
    };
    std::vector<Batch> batches;
    // When false, the closure turns a request down and keeps neither its pictures nor its
    // callback.
    bool takes = true;

    // The closure holds a plain pointer to this object, which therefore has to outlive the editor.
    // The tests declare it before the harness, so it is destroyed after it.
    NoteTextView::AddImages closure()
    {
        return [this](std::vector<NewImage> images, NoteTextView::ImagesStored done) {
            if (!takes)
                return false;
            batches.push_back({std::move(images), std::move(done)});
            return true;
        };
    }

    // Stores every picture of the oldest batch beside the note, then completes it.
    void storeOldest(FolderPort& port, const NotePath& note)
    {
        // There must be a batch waiting. It is taken out of the list before the first await, since
        // that runs the event loop, and a paste arriving meanwhile could grow the vector and move
        // its elements.
        Batch batch = std::move(batches.front());
        batches.erase(batches.begin());
        std::vector<QString> texts;
        for (const NewImage& image : batch.images) {
            const auto link = await(port.addImage(image, note, {}));
            // The first picture that can't be stored ends the batch. With three pictures and a
            // failure at the second, `done` gets one text; with a failure at the first it gets an
            // empty list.
            if (!link)
                break;
            texts.push_back(ImageAttachment::markdown(image.words, *link));
        }
        batch.done(texts);
    }
};

// Fills in just the two inputs these tests vary. The drop tests pass an empty `addImages`, as they
// paste nothing.
EditorInputs inputs(NoteTextView::AddImages addImages, std::optional<NotePath> note = std::nullopt)
{
    EditorInputs made;
    made.addImages = std::move(addImages);
    made.note = std::move(note);
    return made;
}

// A project with the single note Today in the folder Notes, the note beside which the paste tests
// store their pictures.
std::shared_ptr<FixtureFolder> project()
{
    return std::make_shared<FixtureFolder>(
        QStringLiteral("Project"),
        std::vector<FixtureFolder::Note> {
            {folder("Notes"), QStringLiteral("Today"), {}, 0, NoteColor::none, std::nullopt}},
        Instant::fromSeconds(1'800'000'000));
}

// Carries no text beside the picture, because text would win and the picture would not be pasted.
// Callers release the pointer to the clipboard, which takes ownership.
std::unique_ptr<QMimeData> pngOnly()
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/png"), pngBytes());
    return data;
}

TEST(PastedData, WhatAPasteCarries)
{
    QMimeData screenshot;
    screenshot.setData(QStringLiteral("image/png"), pngBytes());
    const auto images = PastedData::images(screenshot, QStringLiteral("Image"));
    // Asserted rather than expected, since indexing an empty list below would be undefined.
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].words, QStringLiteral("Image"));
    EXPECT_EQ(images[0].source.bytesIf()->format, PastedImageFormat::png);

    QMimeData textToo;
    textToo.setData(QStringLiteral("image/png"), pngBytes());
    textToo.setText(QStringLiteral("words"));
    EXPECT_TRUE(PastedData::images(textToo, QStringLiteral("Image")).empty()) << "copied text pastes as text";

    QMimeData files;
    // Two of the three files count as pictures, the upper-case ending included, and they keep
    // their order. Their words are the file names, not the fallback "Image". The test creates none
    // of these files, so the names have to be enough.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Trip photo.JPG")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/notes.pdf")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))});
    const auto dropped = PastedData::images(files, QStringLiteral("Image"));
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].words, QStringLiteral("Trip photo.JPG"));
    EXPECT_EQ(dropped[1].words, QStringLiteral("b.png"));

    QMimeData pdf;
    pdf.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.pdf"))});
    EXPECT_TRUE(PastedData::images(pdf, QStringLiteral("Image")).empty());

    QMimeData qtImage;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    // This puts a decoded image on the data, not encoded bytes, so the result has to be encoded on
    // the way. The check looks for the first four bytes of the PNG signature.
    qtImage.setImageData(red);
    const auto fromQt = PastedData::images(qtImage, QStringLiteral("Image"));
    ASSERT_EQ(fromQt.size(), 1u);
    EXPECT_TRUE(fromQt[0].source.bytesIf()->data.startsWith("\x89PNG"));
}

TEST(PasteImages, APastedPictureLandsOnItsOwnLineOnceStoredAndFollowsTheTyping)
{
    auto port = project();
    WaitingImages waiting;
    const NotePath today = note("Notes/Today.md");
    Harness h(QStringLiteral("Before\nAfter"), inputs(waiting.closure(), today));
    h.caretAfter(QStringLiteral("Before"));

    QApplication::clipboard()->setMimeData(pngOnly().release());
    h.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(waiting.batches.size(), 1u);
    EXPECT_EQ(h.text(), QStringLiteral("Before\nAfter")) << "nothing is inserted before the picture is stored";
    // The caret stood after the six letters of "Before", so the place is an empty range at 6.
    EXPECT_EQ(h.view().waitingPlaces(), (std::vector<text::TextRange> {{6, 0}}));

    // Typing before the waiting place pushes it along.
    h.select(0);
    // Five characters typed at 0 move the place from 6 to 11.
    h.type(QStringLiteral("Just "));
    EXPECT_EQ(h.view().waitingPlaces(), (std::vector<text::TextRange> {{11, 0}}));

    waiting.storeOldest(*port, today);
    const QString text = h.text();
    // The file name differs on each run, so it is matched by shape: 36 upper-case hex digits and
    // dashes, the length of a UUID without braces. A single line break comes with the picture,
    // because the one before "After" was already there.
    const QRegularExpression line(
        QStringLiteral("^Just Before\n!\\[Image\\]\\(Attachments/[0-9A-F-]{36}\\.png\\)\nAfter$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(h.view().waitingPlaces().empty());
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Paste"));
    // One undo takes out the picture line and leaves "Just ", although that was typed after the
    // paste was asked for.
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.text(), QStringLiteral("Just Before\nAfter")) << "the picture line is one undo step";
}

TEST(PasteImages, PlacesCollapseRefusalsAndLateAnswers)
{
    auto port = project();
    WaitingImages waiting;
    const NotePath today = note("Notes/Today.md");
    Harness h(QStringLiteral("one two three"), inputs(waiting.closure(), today));

    // A deletion that swallows the place collapses it to where the deletion was.
    h.caretAfter(QStringLiteral("one two"));
    QApplication::clipboard()->setMimeData(pngOnly().release());
    h.key(Qt::Key_V, Qt::ControlModifier);
    // The arguments are a start and a length: characters 3 to 10, " two thr", go and leave "one"
    // and "ee". The place at 7 lay inside that stretch and falls back to 3.
    h.select(3, 8);
    h.key(Qt::Key_Delete);
    EXPECT_EQ(h.text(), QStringLiteral("oneee"));
    EXPECT_EQ(h.view().waitingPlaces(), (std::vector<text::TextRange> {{3, 0}}));
    waiting.storeOldest(*port, today);
    // The place is now in the middle of a line, so a break is needed on both sides of the picture.
    EXPECT_TRUE(h.text().startsWith(u"one\n![Image](Attachments/")) << h.text().toStdString();
    EXPECT_TRUE(h.text().endsWith(u".png)\nee")) << h.text().toStdString();

    // A refused paste is still handled: nothing is inserted and no place waits.
    waiting.takes = false;
    const QString before = h.text();
    // The clipboard still holds the picture from the first paste, so the same key asks again.
    h.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.text(), before);
    EXPECT_TRUE(h.view().waitingPlaces().empty());

    // Storing that failed before the first picture inserts nothing.
    waiting.takes = true;
    h.key(Qt::Key_V, Qt::ControlModifier);
    // The first batch was taken out when it was stored and the refused one was never kept, so this
    // is the only one.
    ASSERT_EQ(waiting.batches.size(), 1u);
    waiting.batches.front().done({});
    EXPECT_EQ(h.text(), before);
    EXPECT_TRUE(h.view().waitingPlaces().empty());
}

TEST(PasteImages, AnswerAfterTheEditorWentIsDropped)
{
    WaitingImages waiting;
    auto h = std::make_unique<Harness>(QStringLiteral("x"), inputs(waiting.closure()));
    QApplication::clipboard()->setMimeData(pngOnly().release());
    h->key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(waiting.batches.size(), 1u);
    // Destroys the editor alone. The harness stays for reading the text, and the callback stays in
    // `waiting`, so the answer below arrives with no editor to receive it.
    h->editor.reset();
    waiting.batches.front().done({QStringLiteral("![Image](a.png)")});
    EXPECT_EQ(h->text(), QStringLiteral("x"));
}

// The caller has to keep the result alive through the whole drag, as the drag events hold only a
// pointer to it.
std::unique_ptr<QMimeData> dragged(const std::vector<ProjectItem>& items) { return ProjectItemDrag::mimeData(items); }

// Sends a drag onto the text and drops it at the character `at`; answers whether the
// drop was taken.
bool drop(Harness& h, const QMimeData& data, int at)
{
    QTextCursor place(h.view().document());
    place.setPosition(at);
    // The rectangle is in viewport coordinates, and so the events go to the viewport and not to
    // the text view itself.
    const QPoint point = h.view().cursorRect(place).center();
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.view().viewport(), &enter);
    // Qt delivers no drop to a widget that refused the drag's entry, so a refusal here is already
    // the answer.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.view().viewport(), &dropped);
    return dropped.isAccepted();
}

TEST(DropNotes, ADroppedNoteBecomesALinkAndFoldersAreRefused)
{
    Harness h(QStringLiteral("See together now"), inputs({}, note("Notes/Today.md")));
    const auto plan = dragged({noteItem("Projects/Trip plan.md")});
    // Position 6 falls between "to" and "gether". The link gets a space on either side, its words
    // leave out the ".md", and its path climbs out of Notes with the space written as %20.
    EXPECT_TRUE(drop(h, *plan, 6));  // inside "together"
    EXPECT_EQ(h.text(), QStringLiteral("See to [Trip plan](../Projects/Trip%20plan.md) gether now"));
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Drop"));

    const QString before = h.text();
    EXPECT_FALSE(drop(h, *dragged({folderItem("Projects")}), 3));
    EXPECT_FALSE(drop(h, *dragged({noteItem("Notes/Today.md")}), 3)) << "a note never links to itself";
    // The same payload from another process names a note of another project.
    QMimeData foreign;
    // Only the bytes are carried over into a plain QMimeData. The refusal shows that a well-formed
    // payload is not enough by itself.
    foreign.setData(ProjectItemDrag::mimeType(), plan->data(ProjectItemDrag::mimeType()));
    EXPECT_FALSE(drop(h, foreign, 3));
    EXPECT_EQ(h.text(), before);
}

TEST(DropNotes, AReadOnlyNoteRefusesDrops)
{
    pennwick::testing::application<QApplication>();
    auto document = NoteDocument::fromText(QStringLiteral("text"));
    // Set before the editor is made, so the editor is read-only from its start.
    document->setAccess(NoteAccess::inTrash);
    NoteEditor editor(document.get(), inputs({}, note("Today.md")), std::nullopt);
    editor.show();
    const auto plan = dragged({noteItem("Plan.md")});
    // The entry alone is tested, since no drop follows a refused one.
    QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, plan.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.textView()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

}  // namespace pasteAndDropTest
