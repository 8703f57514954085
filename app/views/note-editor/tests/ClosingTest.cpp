// A long note read through and then left for another: the next note shows while the old
// one's text is still being let go, a slice per turn, and the old text tells nobody
// anything meanwhile; it is gone once the event loop ran.

#include "app/models/note-document/TextRelease.h"
#include "app/views/note-editor/tests/EditorHarness.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;

namespace closingTest {

constexpr int lines = 3000;

QString longNote()
{
    QString s = QStringLiteral("# Field notes\n\n");
    for (int i = 0; i < lines / 3; ++i)
        s += QStringLiteral("- item %1 with *emphasis* and a [[wiki link]]\n> a quote\n\n").arg(i);
    return s;
}

class ClosingALongNote : public ::testing::Test {
protected:
    void SetUp() override { TextRelease::finishAll(); }
    void TearDown() override
    {
        TextRelease::finishAll();
        TextRelease::setTurnBudget(budget_);
    }

private:
    std::chrono::microseconds budget_ = TextRelease::setTurnBudget(std::chrono::microseconds(0));
};

TEST_F(ClosingALongNote, TheNextNoteShowsFirstAndTheOldTextGoesAfterSayingNothing)
{
    auto old = std::make_unique<Harness>(longNote());
    // Every line laid out, as after scrolling through the whole note.
    old->editor->live()->layout().finishLayout();
    QPointer<QTextDocument> oldText(old->view().document());
    ASSERT_GT(oldText->blockCount(), lines);
    // The editor goes, then the note with its closing save, as when another is picked.
    old->editor.reset();
    // From here on the text is no one's to show.
    int told = 0;
    const auto tell = [&told] { ++told; };
    QObject::connect(oldText, &QTextDocument::contentsChange, tell);
    QObject::connect(oldText, &QTextDocument::contentsChanged, tell);
    QObject::connect(oldText, &QTextDocument::blockCountChanged, tell);
    QObject::connect(oldText->documentLayout(), &QAbstractTextDocumentLayout::update, tell);
    QObject::connect(oldText->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, tell);

    old->document.reset();
    ASSERT_TRUE(oldText);

    Harness next(QStringLiteral("# The next note\n\nShown at once."));
    ASSERT_TRUE(next.editor->isVisible());
    EXPECT_TRUE(oldText) << "the old text was freed before the next note could show";

    bool seenInPart = false;
    for (int turn = 0; turn < 10000 && TextRelease::pending() > 0; ++turn) {
        QCoreApplication::processEvents();
        seenInPart = seenInPart || (oldText && oldText->blockCount() > 1 && oldText->blockCount() <= lines);
    }
    EXPECT_TRUE(seenInPart) << "freed in one go";
    EXPECT_FALSE(oldText);
    EXPECT_EQ(told, 0);

    // The next note is the one the keys reach, whole.
    next.caretAfter(QStringLiteral("at once."));
    next.type(QStringLiteral("!"));
    EXPECT_EQ(next.text(), QStringLiteral("# The next note\n\nShown at once.!"));
}

TEST_F(ClosingALongNote, ItsEditorGoingAloneKeepsTheTextFollowed)
{
    // Switching to the reading view lets go of the editor only: the note's text still tells
    // the note of every change, and lays nothing out.
    Harness shown(longNote());
    shown.editor->live()->layout().finishLayout();
    QTextDocument* text = shown.view().document();
    shown.editor.reset();
    ASSERT_TRUE(shown.document->applyOutsideChange(TextChange{{2, 5}, QStringLiteral("Bird"), {2, 4}}));
    EXPECT_TRUE(shown.document->text().startsWith(QStringLiteral("# Bird notes\n")));
    EXPECT_EQ(text->documentLayout()->documentSize(), QSizeF());
    EXPECT_EQ(TextRelease::pending(), 0);
}

}  // namespace closingTest
