// Renders a fixture note in the live editor offscreen. With PENNWICK_SHOT_DIR set, the
// picture is saved there to be looked at.

#include "app/views/note-view/EditorPictures.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "kit/ui/ColorScheme.h"
#include "testing/EveryMarkdownStyle.h"
#include "testing/QtApplication.h"

#include <QDir>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// The tests find their places by searching this text for "caret sits" and "![A picture". The first
// match counts, so a line added above must not contain either phrase, or the caret or the checked
// picture moves to the wrong line.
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

// A note in the live editor, shown offscreen with the caret at `caretAt`.
struct ShownNote {
    // When the constructor returns, the note has been shown, the caret placed and the pictures
    // given time to load, so a test can grab the view at once. The size is set before the view is
    // shown, because line wrapping and therefore the place of the picture depend on it.
    ShownNote(const QString& text, qsizetype caretAt, QSize size, ColorScheme scheme = ColorScheme::light)
    {
        view.setPalette(kitPalette(scheme));
        view.resize(size);
        note = NoteDocument::fromText(text);
        note->textDocument()->setDefaultFont(editortest::bodyFont());
        editor = std::make_unique<LiveEditor>(&view, note.get(), editortest::bodyFont(), std::make_shared<NoteImages>(),
                                              decoder.decoder());
        editor->setPictureSource(FolderPath {}, WikiTargets::empty());
        view.show();
        QTextCursor caret(note->textDocument());
        caret.setPosition(int(caretAt));
        view.setTextCursor(caret);
        // Handling events and settling pictures alternate, since a picture that arrives can change
        // the layout and post further events. The number of rounds is fixed, so a picture that
        // never arrives cannot hang the test. The call after the loop handles what the last settle
        // posted.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            editor->pictures()->settle();
        }
        QCoreApplication::processEvents();
    }

    // The application is made before the view, however the tests are filtered.
    bool hasApplication = (pennwick::testing::application<QApplication>(), true);
    // Members are destroyed in reverse order, so the editor goes first, while the view, the note
    // and the decoder it was built on still exist. Keep the editor last and the application flag
    // first.
    QTextEdit view;
    decltype(NoteDocument::fromText(QString())) note;
    editortest::FakeDecoder decoder;
    std::unique_ptr<LiveEditor> editor;
};

TEST(EditorScreenshot, FixtureNote)
{
    // The search finds the "c" of "caret" and 4 more puts the caret before its "t", inside the
    // line whose link markup should show.
    ShownNote shown(fixture, fixture.indexOf(u"caret sits") + 4, QSize(640, 820));
    QTextEdit& view = shown.view;
    QTextDocument& document = *shown.note->textDocument();
    LiveEditor& editor = *shown.editor;
    const QImage shot = view.grab().toImage();
    if (const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(u"editor-fixture.png"_qs));

    // The picture is drawn under its line.
    const QTextBlock pictureLine = document.findBlock(fixture.indexOf(u"![A picture"));
    const auto rect = editor.layout().pictureRect(pictureLine);
    ASSERT_TRUE(rect.has_value());
    // The rect is in document coordinates. Taking off the scroll value gives a place in the
    // viewport, and adding the viewport's position gives one in the whole view, which is what
    // grab() pictured. A centre at y 700, scrolled by 100 in a viewport that starts at 1, is read
    // at 601.
    const QPoint inside = rect->center().toPoint() - QPoint(0, view.verticalScrollBar()->value())
                          + view.viewport()->pos();
    const QColor pixel = shot.pixelColor(inside);
    EXPECT_GT(pixel.blue() + pixel.red(), 150) << "no picture at its place";
}

// Every style once, the caret on the last line so every other line shows as read.
TEST(EditorScreenshot, EveryStyle)
{
    const QString note = pennwick::testing::everyMarkdownStyle();
    for (const auto& [scheme, name] : {std::pair{ColorScheme::light, u"editor-styles.png"_qs},
                                       std::pair{ColorScheme::dark, u"editor-styles-dark.png"_qs}}) {
        // Both schemes run in one test, so the file name in the trace tells which of them failed.
        SCOPED_TRACE(name.toStdString());
        ShownNote shown(note, note.indexOf(u"The caret waits"), QSize(640, 900), scheme);
        const QImage shot = shown.view.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !dir.isEmpty())
            shot.save(QDir(dir).filePath(name));
    }
}

}  // namespace
