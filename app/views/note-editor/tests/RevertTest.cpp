// The editor after a revert: the note read again from its file keeps the editor's look.

#include "app/models/browsing/FontRoles.h"
#include "app/views/note-editor/tests/EditorHarness.h"
#include "testing/QtApplication.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;

namespace revertTest {

// How wide the first line of the text is drawn.
double drawnWidth(const QTextEdit& view)
{
    // The width is that of the text itself, not of the room the line has, so a change of font
    // shows in it. A block without lines gives 0.
    const QTextBlock block = view.document()->begin();
    // The rectangle is not used. Asking for it gets the block laid out, so that it has lines to
    // measure.
    view.document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->lineCount() > 0 ? block.layout()->lineAt(0).naturalTextWidth() : 0;
}

TEST(EditorRevert, TheTextReadAgainKeepsTheEditorsFont)
{
    struct Case {
        TextSize size;
        NoteFont font;
    };
    // The cases differ in both size and font.
    for (const Case& c : {Case{TextSize::medium, NoteFont::monospaced}, Case{TextSize::large, NoteFont::serif}}) {
        SCOPED_TRACE(int(c.font));
        pennwick::testing::application<QApplication>();
        editortest::NoteOnDisk file;
        file.write("Plain words before.\n");
        auto opened = file.open();
        ASSERT_TRUE(opened);
        EditorInputs inputs;
        inputs.looks.noteSize = c.size;
        inputs.looks.editingFont = c.font;
        Harness h(std::move(opened), inputs);
        const QFont body = RoleFonts::font(RoleFonts::forRole(c.size, c.font, FontRole::body));
        // Reads the first line anew at each call, so after the revert it measures the new words in
        // the expected font.
        const auto bodyWidth = [&] { return QFontMetricsF(body).horizontalAdvance(h.view().document()->begin().text()); };
        // Shows that the font is right before the revert; without this the later check could not
        // be laid to the revert.
        ASSERT_NEAR(drawnWidth(h.view()), bodyWidth(), 1);

        file.write("Plain words after all.\n");
        ASSERT_TRUE(pennwick::testing::awaitTask(h.document->revert()).hasValue());
        Harness::settle();
        // The old line would also match its own width, so the new text must be in place before it
        // is measured.
        ASSERT_EQ(h.view().document()->begin().text(), QStringLiteral("Plain words after all."));
        EXPECT_NEAR(drawnWidth(h.view()), bodyWidth(), 1) << "drawn in the editor's font";
    }
}

}  // namespace revertTest
