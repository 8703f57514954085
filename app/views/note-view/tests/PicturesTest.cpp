/*
 * Checks the picture cache alone first, then an editor that draws from it. The cache tests store
 * plain images and look at keys, cost, eviction and shrinking. The editor tests show a short note,
 * let decoding and painting come to rest, and then compare what each line shows with the cache's
 * content and the number of decoder calls.
 */
#include "app/views/note-view/EditorPictures.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "app/models/project-models/Project.h"
#include "testing/QtApplication.h"

#include <QTextBlock>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// The same folder as the links in the notes below, so a lookup here finds what the editor stored.
ImageFile picture(const char* name) { return ImageFile(FolderPath(QStringList{u"Attachments"_qs}), QString::fromUtf8(name)); }

QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

TEST(NoteImages, KeyIsTheWidthAndThePath)
{
    const ImageFile file(FolderPath(QStringList{u"Travel"_qs, u"Attachments"_qs}), u"A1B2.png"_qs);
    // The width comes first, so one file can be cached at several widths. A file in the top folder
    // gets no extra slash, as the second case shows.
    EXPECT_EQ(NoteImages::key(file, 1536), u"1536/Travel/Attachments/A1B2.png"_qs);
    EXPECT_EQ(NoteImages::key(ImageFile(FolderPath{}, u"top.png"_qs), 512), u"512/top.png"_qs);
}

TEST(NoteImages, TheProjectEmptiesItWhenItChanges)
{
    auto images = std::make_shared<NoteImages>();
    // Stored before the project exists. The project shares this cache object, so the test sees it
    // emptied through its own pointer.
    images->store(filled(4, 4), picture("A.png"), 512);
    Project project(images);
    ASSERT_EQ(project.images(), images.get());
    project.releasePort();
    EXPECT_TRUE(images->image(picture("A.png"), 512).isNull());
    EXPECT_EQ(images->totalCost(), 0);
}

TEST(NoteImages, CostIsBytesPerRowTimesHeight)
{
    const QImage image = filled(100, 50);
    // Four bytes per pixel: 100 pixels make a row of 400 bytes, and 50 rows make 20'000. One such
    // image fits the limit of 30'000 below, two don't.
    EXPECT_EQ(NoteImages::cost(image), 400 * 50);
    NoteImages cache(30'000);
    cache.store(image, picture("a.png"), 512);
    cache.store(image, picture("b.png"), 512);
    // Over the limit: the older picture goes.
    EXPECT_TRUE(cache.image(picture("a.png"), 512).isNull());
    // The newer picture stays, but only under the width it was stored with: asking for 1024
    // misses.
    EXPECT_FALSE(cache.image(picture("b.png"), 512).isNull());
    EXPECT_TRUE(cache.image(picture("b.png"), 1024).isNull());
    EXPECT_EQ(cache.totalCost(), 20'000);
}

TEST(NoteImages, APictureTooBigForTheCacheIsMadeSmaller)
{
    // Costs 8'000'000 bytes, far over the limit of 1'000'000. The result may take at most half the
    // limit and must keep the shape of 1 to 2.
    const QImage big = filled(1000, 2000);
    const QImage fitted = NoteImages::fitting(big, 1'000'000);
    EXPECT_LE(NoteImages::cost(fitted), 500'000);
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 0.5, 0.01);
    EXPECT_EQ(NoteImages::fitting(filled(10, 10), 1'000'000).size(), QSize(10, 10));
}

// Member order matters: the application must exist before the widget, and the editor comes last so
// that it is destroyed before the view and note it was given pointers to.
struct ShownPicture {
    bool started = (pennwick::testing::application<QApplication>(), true);
    QTextEdit view;
    std::unique_ptr<NoteDocument> note;
    QTextDocument& document;
    editortest::FakeDecoder decoder;
    std::shared_ptr<NoteImages> images;
    std::unique_ptr<LiveEditor> editor;

    ShownPicture(const QString& text, std::int64_t limit = NoteImages::defaultLimit, bool withFolder = true)
        : note(NoteDocument::fromText(text)), document(*note->textDocument()), images(std::make_shared<NoteImages>(limit))
    {
        view.resize(640, 900);
        // The cache is passed as a copy of the pointer, so tests can look into it afterwards.
        editor = std::make_unique<LiveEditor>(&view, note.get(), editortest::bodyFont(), images, decoder.decoder());
        editor->setPictureSource(withFolder ? std::optional(FolderPath{}) : std::nullopt, WikiTargets::empty());
        view.show();
        settle();
    }

    void settle()
    {
        // Repeated because a picture that arrives can change the layout, and with it what the next
        // repaint needs.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            editor->pictures()->settle();
            view.viewport()->repaint();
        }
    }

    std::optional<PictureShown> shownAt(int block)
    {
        // The rectangle is not used; the layout is asked for it so that the block is laid out
        // before its look is read.
        editor->layout().blockBoundingRect(document.findBlockByNumber(block));
        const StyledBlock* data = editor->styler().styledBlock(document.findBlockByNumber(block));
        return data && data->look.picture ? data->look.picture->shown : std::nullopt;
    }
};

TEST(EditorPictures, TwoLinesShowingOnePictureDecodeItOnce)
{
    ShownPicture s(u"![one](Attachments/P.png)\n\n![two](Attachments/P.png)\n"_qs);
    EXPECT_EQ(*s.decoder.calls, 1);
    ASSERT_TRUE(s.shownAt(0));
    // Blocks 0 and 2 hold the links, with an empty line between them.
    EXPECT_EQ(s.shownAt(0), s.shownAt(2));
    EXPECT_EQ(s.shownAt(0)->width, 400);
    // Decoded at the editor's width bucket, with the scale of a window-less view.
    EXPECT_EQ(s.shownAt(0)->pixels % 512, 0);
    // The cache key uses the width asked for, a multiple of 512, not the 400 pixels the picture is
    // shown at.
    EXPECT_FALSE(s.images->image(picture("P.png"), s.shownAt(0)->pixels).isNull());
}

TEST(EditorPictures, AMissingPictureStaysAbsent)
{
    ShownPicture s(u"![gone](Attachments/missing.png)"_qs);
    EXPECT_EQ(s.editor->styler().pictureState(picture("missing.png")), PictureState::absent());
    EXPECT_FALSE(s.shownAt(0));
    EXPECT_FALSE(s.editor->layout().pictureRect(s.document.begin()));
}

TEST(EditorPictures, NoFolderNoPictures)
{
    // No folder at all differs from an empty FolderPath, which is the top folder: here the decoder
    // must not even be called.
    ShownPicture s(u"![one](Attachments/P.png)"_qs, NoteImages::defaultLimit, false);
    EXPECT_EQ(*s.decoder.calls, 0);
    EXPECT_FALSE(s.shownAt(0));
}

TEST(EditorPictures, PicturesOnScreenAreHeldWhenTheCacheDropsThem)
{
    // Room in the cache for one picture only: the two on screen would evict each other.
    ShownPicture s(u"![one](Attachments/A.png)\n![two](Attachments/B.png)"_qs, 400 * 200 * 4 + 1000);
    ASSERT_TRUE(s.shownAt(0) && s.shownAt(1));
    for (int i = 0; i < 5; ++i) {
        s.view.viewport()->repaint();
        s.settle();
    }
    // One call for each picture: a higher count would mean that a repaint decoded a dropped
    // picture again.
    EXPECT_EQ(*s.decoder.calls, 2);
    const int pixels = s.shownAt(0)->pixels;
    EXPECT_FALSE(s.editor->pictures()->picture(picture("A.png"), pixels).isNull());
    EXPECT_FALSE(s.editor->pictures()->picture(picture("B.png"), pixels).isNull());
    EXPECT_EQ(s.editor->pictures()->heldCount(), 2);
}

TEST(EditorPictures, APictureTooBigForTheCacheIsStillShown)
{
    // The decoded 400x200 picture takes 320'000 bytes, over the limit of 100'000, so it has to
    // shrink to be kept. That is why only a width above zero is expected.
    ShownPicture s(u"![big](Attachments/Big.png)"_qs, 100'000);
    ASSERT_TRUE(s.shownAt(0));
    EXPECT_GT(s.shownAt(0)->width, 0);
    EXPECT_FALSE(s.images->image(picture("Big.png"), s.shownAt(0)->pixels).isNull());
    EXPECT_EQ(*s.decoder.calls, 1);
}

}  // namespace
