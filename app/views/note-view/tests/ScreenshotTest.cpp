// Renders a fixture note in the live editor offscreen. With PENNWICK_SHOT_DIR set, the
// picture is saved there to be looked at.

#include "app/views/note-view/EditorPictures.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "testing/QtApplication.h"

#include <QDir>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

const QString fixture = QStringLiteral(
    "# A big bold heading\n"
    "\n"
    "A paragraph with a [link to a note](Other%20note.md) and **strong** words.\n"
    "The caret sits on this line, so its [link markup](Caret.md) shows, dimmed.\n"
    "\n"
    "```swift\n"
    "let answer = 42\n"
    "```\n"
    "\n"
    "> A quote that goes on long enough to wrap onto a second line, so the bar runs down beside both lines.\n"
    "> > And a nested quote\n"
    "\n"
    "- [ ] an open task\n"
    "- [x] a done task\n"
    "\n"
    "![A picture](Attachments/Picture.png)\n"
    "After the picture.");

TEST(EditorScreenshot, FixtureNote)
{
    pennwick::testing::application<QApplication>();
    QTextEdit view;
    view.resize(640, 820);
    QTextDocument document;
    document.setDefaultFont(editortest::bodyFont());
    document.setPlainText(fixture);
    editortest::FakeDecoder decoder;
    auto images = std::make_shared<NoteImages>();
    LiveEditor editor(&view, &document, editortest::bodyFont(), images, decoder.decoder());
    editor.setPictureSource(FolderPath{}, WikiTargets::empty());
    view.show();

    QTextCursor caret(&document);
    caret.setPosition(fixture.indexOf(u"caret sits") + 4);
    view.setTextCursor(caret);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        editor.pictures()->settle();
    }
    QCoreApplication::processEvents();

    const QImage shot = view.grab().toImage();
    if (const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(u"editor-fixture.png"_qs));

    // The picture is drawn under its line.
    const QTextBlock pictureLine = document.findBlock(fixture.indexOf(u"![A picture"));
    const auto rect = editor.layout().pictureRect(pictureLine);
    ASSERT_TRUE(rect.has_value());
    const QPoint inside = rect->center().toPoint() - QPoint(0, view.verticalScrollBar()->value())
                          + view.viewport()->pos();
    const QColor pixel = shot.pixelColor(inside);
    EXPECT_GT(pixel.blue() + pixel.red(), 150) << "no picture at its place";
}

}  // namespace
