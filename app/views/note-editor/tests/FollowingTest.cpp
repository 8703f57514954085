// The note follows every change of its text, whether an editor shows it or not.

#include "app/views/note-editor/tests/EditorHarness.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;

namespace followingTest {

QByteArray contents(const editortest::NoteOnDisk& disk)
{
    QFile file(disk.dir.filePath(QStringLiteral("n.md")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(NoteFollowing, ChangesMadeAfterTheEditorWentReachTheFile)
{
    pennwick::testing::application<QApplication>();
    editortest::NoteOnDisk disk;
    disk.write("- [ ] task\r\nbody\r\n");
    Harness h(disk.open());
    ASSERT_TRUE(h.document);
    h.caretAfter(QStringLiteral("body"));
    h.type(QStringLiteral("!"));

    // The reading view takes the editor's place and ticks the box.
    h.editor.reset();
    ASSERT_TRUE(h.document->applyOutsideChange({{3, 1}, QStringLiteral("x"), {0, 0}}, u" "));
    EXPECT_EQ(h.text(), QStringLiteral("- [x] task\nbody!\n"));
    ASSERT_TRUE(pennwick::testing::awaitTask(h.document->save()).hasValue());
    EXPECT_EQ(contents(disk), "- [x] task\r\nbody!\r\n");
    // Nothing lays the hidden text out meanwhile.
    Harness::settle();
    EXPECT_EQ(h.document->textDocument()->documentLayout()->documentSize(), QSizeF());

    // An editor shown again styles the text as it is, and typing goes on from there.
    h.editor = std::make_unique<NoteEditor>(h.document.get(), EditorInputs{}, std::nullopt);
    h.editor->show();
    h.view().setFocus();
    Harness::settle();
    EXPECT_EQ(h.editor->live()->styler().text(), h.document->textInBlocks());
    h.select(h.text().size());
    h.type(QStringLiteral("end"));
    EXPECT_EQ(h.text(), QStringLiteral("- [x] task\nbody!\nend"));
    EXPECT_EQ(h.document->fileBytes(), "- [x] task\r\nbody!\r\nend");
}

}  // namespace followingTest
