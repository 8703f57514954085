// Renders the editor with its find bar open, a highlighted match and a pasted picture.
// With PENNWICK_SHOT_DIR set, the picture is saved there to be looked at.

#include "app/views/note-editor/tests/EditorHarness.h"
#include "app/views/note-view/EditorPictures.h"
#include "app/views/note-view/NoteLayout.h"

#include <QDir>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;

namespace screenshotTest {

// The word "coast" stands here four times: in the heading, the packing line, the list and the last
// line. The count of matches below depends on it.
const QString fixture = QStringLiteral("# Trip to the coast\n"
                                       "\n"
                                       "Pack the **warm** things; the coast is cold at night.\n"
                                       "\n"
                                       "- [x] book the train\n"
                                       "- [ ] find the tide tables\n"
                                       "- pack the coast map\n"
                                       "\n"
                                       "Screenshot of the route:\n"
                                       "Ask about the coast path at the station.");

TEST(EditorScreenshot, FindBarMatchAndPastedPicture)
{
    // Declared ahead of the harness, like the callback below, so both outlive the editor that uses
    // them.
    editortest::FakeDecoder decoder;
    std::vector<QString> waiting;
    NoteTextView::ImagesStored done;
    EditorInputs inputs;
    // Takes the request and keeps only its callback; the pictures are dropped, as nothing is
    // stored in this test.
    inputs.addImages = [&](std::vector<NewImage>, NoteTextView::ImagesStored completion) {
        done = std::move(completion);
        return true;
    };
    Harness h(fixture, std::move(inputs), EditorProject {std::make_shared<NoteImages>(), decoder.decoder()},
              {700, 760});

    // The picture is pasted after "route:" and arrives once stored.
    h.caretAfter(QStringLiteral("route:"));
    auto data = new QMimeData;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    data->setImageData(image);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    h.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(done);
    // The answer names a file that was never written; what is shown comes from the fake decoder.
    done({QStringLiteral("![Image](Attachments/Route.png)")});

    h.key(Qt::Key_F, Qt::ControlModifier);
    // The find shortcut has moved the keyboard focus, so the keys go to whichever widget has it
    // now.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("coast"));
    // A picture that arrives can change the layout, and a new layout can ask for pictures, so the
    // two are settled in turn for a fixed five rounds.
    for (int i = 0; i < 5; ++i) {
        Harness::settle();
        h.editor->live()->pictures()->settle();
    }
    Harness::settle();

    const QImage shot = h.editor->grab().toImage();
    if (const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(QStringLiteral("editor-find.png")));

    EXPECT_EQ(h.editor->findBar()->matches().size(), 4u);
    const QTextBlock pictureLine = h.view().document()->findBlock(int(h.text().indexOf(u"![Image]")));
    // Checks that the layout gives the picture room on its line; the pixels are not compared.
    EXPECT_TRUE(h.editor->live()->layout().pictureRect(pictureLine).has_value()) << "the pasted picture shows";
}

}  // namespace screenshotTest
