// A note opened from its file comes with the roles of its lines read on the writer's
// thread; the editor takes them rather than read a long note again on the window's thread,
// and gives them back, in step with the edits, when it goes. The first screen looks the
// same whichever way the roles came, and keys typed as a long note shows are all kept.

#include "app/views/note-editor/tests/EditorHarness.h"
#include "core/markdown/BlockMap.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;
using editortest::NoteOnDisk;

namespace openingTest {

// Lines whose look their neighbours decide: front matter, a fence whose inside looks like
// headings and lists, a setext heading and a table.
QString neighbourly(int repeats)
{
    QString s = QStringLiteral("---\ntitle: Field notes\n---\n\n");
    for (int i = 0; i < repeats; ++i)
        s += QStringLiteral("```\n# not a heading %1\n- not an item\n```\n\nSection %1\n---------\n\n"
                            "| name | value |\n| --- | --- |\n| a | %1 |\n\n- [ ] a task\n> a quote\n\n")
                 .arg(i);
    return s;
}

// Opened as the window opens notes, from a file holding `text`.
std::unique_ptr<NoteDocument> openedNote(const NoteOnDisk& disk, const QString& text)
{
    pennwick::testing::application<QApplication>();
    disk.write(text.toUtf8());
    return disk.open();
}

// The editor's first screen, drawn while it is the window that has the focus.
QImage firstScreen(std::unique_ptr<NoteDocument> document, const QString& name)
{
    Harness h(std::move(document));
    Harness::settle();
    const QImage shot = h.editor->grab().toImage();
    if (const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return shot;
}

TEST(NoteOpening, TheEditorTakesTheRolesReadWithTheTextAndShowsWhatReadingThemHereShows)
{
    const QString text = neighbourly(40);
    NoteOnDisk disk;
    auto opened = openedNote(disk, text);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->holdsBlocks()) << "the roles were read as the note opened";
    EXPECT_EQ(*opened->takeBlocks(), BlockMap(opened->textInBlocks()));
    opened->keepBlocks(BlockMap(opened->textInBlocks()));

    {
        Harness h(disk.open());
        EXPECT_FALSE(h.document->holdsBlocks()) << "the editor's styler took them";
    }
    EXPECT_EQ(firstScreen(std::move(opened), QStringLiteral("opened-from-file")),
              firstScreen(NoteDocument::fromText(text), QStringLiteral("opened-from-memory")));
}

TEST(NoteOpening, RolesKeptForATextThatChangedSinceAreNeverTaken)
{
    NoteOnDisk disk;
    auto opened = openedNote(disk, neighbourly(5));
    ASSERT_TRUE(opened);
    // A fence opened above everything, as a change from the reading view makes it: every
    // line below turns to code, which roles read before the change would not say.
    ASSERT_TRUE(opened->applyOutsideChange(TextChange{{0, 0}, QStringLiteral("```\n"), {4, 0}}));
    EXPECT_FALSE(opened->holdsBlocks());

    const QString changed = opened->text();
    EXPECT_EQ(firstScreen(std::move(opened), QStringLiteral("changed-after-opening")),
              firstScreen(NoteDocument::fromText(changed), QStringLiteral("changed-from-memory")));
}

TEST(NoteOpening, AnEditorThatGoesGivesBackRolesInStepWithItsEdits)
{
    NoteOnDisk disk;
    Harness h(openedNote(disk, neighbourly(5)));
    h.select(0);
    h.type(QStringLiteral("```"));
    h.key(Qt::Key_Return);
    h.caretAfter(QStringLiteral("Section 3"));
    h.key(Qt::Key_Return);
    h.editor.reset();

    ASSERT_TRUE(h.document->holdsBlocks());
    EXPECT_EQ(*h.document->takeBlocks(), BlockMap(h.document->textInBlocks()));
}

TEST(NoteOpening, KeysTypedAsALongNoteShowsAreAllKept)
{
    NoteOnDisk disk;
    auto opened = openedNote(disk, neighbourly(20000));
    ASSERT_TRUE(opened);
    const qsizetype before = opened->textInBlocks().size();
    NoteDocument* document = opened.get();
    auto editor = std::make_unique<NoteEditor>(document, EditorInputs {}, std::nullopt);
    editor->resize(640, 480);
    editor->show();
    editor->textView()->setFocus();
    // Typed before the window drew the note or laid any of it out in the background.
    QTest::keyClicks(editor->textView(), QStringLiteral("typed early"));
    QTest::keyClick(editor->textView(), Qt::Key_Return);
    EXPECT_TRUE(document->text().startsWith(QStringLiteral("typed early\n---\n")));
    Harness::settle();
    QTest::keyClicks(editor->textView(), QStringLiteral("!"));
    EXPECT_EQ(document->textInBlocks().size(), before + 13);
    EXPECT_TRUE(document->text().startsWith(QStringLiteral("typed early\n!---\n")));
    editor.reset();
}

}  // namespace openingTest
