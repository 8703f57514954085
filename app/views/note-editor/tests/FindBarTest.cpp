// The find bar: shown by the find keys, finding as the user types, stepping, replacing,
// and highlighting every match.

#include "app/views/note-editor/TextFinder.h"
#include "app/views/note-editor/tests/EditorHarness.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;

namespace findBarTest {

// The first two tests run the search functions on plain strings; the others drive the bar through
// an editor. The string tests fix the list of matches, the wrap-around of stepping and a scan that
// can stop and go on. The bar tests mostly open the bar by key or command and give it a query,
// then read back the matches, the selection, the count text and the view's extra selections, which
// carry the highlights. Some of that work waits for the event loop, so marks after a scroll or the
// end of a long search are checked only after settling or waiting.
TEST(TextFinder, MatchesAndSteps)
{
    const QString text = QStringLiteral("Cat cat CAT concatenate");
    const auto matches = TextFinder::matches(text, u"cat");
    // Case is ignored and word boundaries do not matter: "concatenate" starts at 12, and the "cat"
    // inside it is the match at 15.
    EXPECT_EQ(matches, (std::vector<text::TextRange> {{0, 3}, {4, 3}, {8, 3}, {15, 3}}));
    EXPECT_TRUE(TextFinder::matches(text, u"").empty());
    EXPECT_EQ(TextFinder::matches(u"aaaa", u"aa").size(), 2u) << "matches never overlap";
    // Ignoring case has to reach past ASCII, so Ä matches ä here and the Greek capitals match
    // their small letters below.
    EXPECT_EQ(TextFinder::matches(u"Ärger, ÄRGER und ärger; ΣΟΦΙΑ σοφια", u"ärger").size(), 3u);
    EXPECT_EQ(TextFinder::matches(u"ΣΟΦΙΑ σοφια", u"Σοφια").size(), 2u);

    // The two answers expected for one selection. A match that the selection only partly covers is
    // passed over both ways: with the caret at 5, inside the match at 4, next gives 8 and previous
    // gives 0.
    struct Step {
        text::TextRange selection;
        text::TextRange next;
        text::TextRange previous;
    };
    const Step steps[] = {
        {{0, 0}, {0, 3}, {15, 3}},  // at the start: the first; backwards wraps to the last
        {{0, 3}, {4, 3}, {15, 3}},  // on a match: the one after, the one before (wrapping)
        {{5, 0}, {8, 3}, {0, 3}},   // inside a match
        {{16, 2}, {0, 3}, {8, 3}},  // past the last: wraps forwards
    };
    for (const Step& s : steps) {
        EXPECT_EQ(TextFinder::next(matches, s.selection), s.next) << s.selection.location;
        EXPECT_EQ(TextFinder::previous(matches, s.selection), s.previous) << s.selection.location;
    }
    // With no matches there is nothing to wrap to, so the result is empty rather than a range.
    EXPECT_FALSE(TextFinder::next({}, {0, 0}));

    const auto all = TextFinder::replaceAll(text, matches, QStringLiteral("dog"));
    ASSERT_TRUE(all.has_value());
    // The replacement is one edit from the start of the first match to the end of the last, 15 + 3
    // = 18. The "enate" after it is left out, while the "con" between two matches is carried along
    // in the new text.
    EXPECT_EQ(all->range, (text::TextRange {0, 18}));
    EXPECT_EQ(all->text, QStringLiteral("dog dog dog condog"));
}

// Holds the scan to the result of the one-go search for several part sizes. Small parts cut
// matches in two: "concatenate" has 11 letters, so with parts of 1 to 8 it cannot fit in one. "aa"
// checks that a new part does not start an overlapping match in "aaaa".
TEST(TextFinder, AScanInPartsFindsWhatOneSearchFinds)
{
    const QString text = QStringLiteral("Cat cat CAT concatenate aaaa caT");
    for (const QString& query : {u"cat"_qs, u"aa"_qs, u"a"_qs, u"concatenate"_qs, u"dog"_qs}) {
        for (const qsizetype units : {1, 2, 3, 5, 8, 100}) {
            std::vector<text::TextRange> found;
            TextFinder::Scan scan(query);
            int steps = 0;
            // A step returns true once the scan is finished, so the counter holds only the calls
            // that left work over.
            while (!scan.step(text, units, found))
                ++steps;
            EXPECT_EQ(found, TextFinder::matches(text, query)) << query.toStdString() << " by " << units;
            // The text has 32 characters, so parts of up to 8 must need more than one call; a part
            // of 100 may finish in the first and is exempt.
            if (units < text.size() / 2) {
                EXPECT_GT(steps, 0) << "a part at a time";
            }
        }
    }
    // The match at 4 starts before 5 and does not count, though it reaches past it.
    EXPECT_EQ(TextFinder::firstFrom(text, u"cat", 5), (text::TextRange{8, 3}));
    EXPECT_EQ(TextFinder::firstFrom(text, u"cat", 30), (text::TextRange{0, 3})) << "past the last, the first";
    EXPECT_EQ(TextFinder::firstFrom(text, u"dog", 0), std::nullopt);
}

// Relies on the query field being the first line edit among the bar's children; the replace row
// has a field too, so a change in the order of creation would send the typed query elsewhere.
QLineEdit* findField(Harness& h) { return h.editor->findBar()->findChildren<QLineEdit*>().at(0); }

TEST(FindBar, ShowsStepsAndReplaces)
{
    Harness h(QStringLiteral("A cat sat.\nThe cat ran.\nNo dog.\nCat!"));
    FindBar& bar = *h.editor->findBar();
    EXPECT_FALSE(bar.isVisible());

    h.key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(findField(h)->hasFocus());
    QTest::keyClicks(findField(h), QStringLiteral("cat"));
    EXPECT_EQ(bar.matches().size(), 3u);
    EXPECT_EQ(h.view().extraSelections().size(), 3) << "every match is highlighted";
    // Typing alone selects the match, while the focus stays in the find field. The second line
    // starts at 11 and the last at 32, which gives the later matches at 15 and 32.
    EXPECT_EQ(h.selection(), (text::TextRange {2, 3})) << "found as typed";
    EXPECT_EQ(bar.countText(), QStringLiteral("1 of 3"));

    QTest::keyClick(findField(h), Qt::Key_Return);
    EXPECT_EQ(h.selection(), (text::TextRange {15, 3}));
    QTest::keyClick(findField(h), Qt::Key_Return);
    EXPECT_EQ(h.selection(), (text::TextRange {32, 3}));
    QTest::keyClick(findField(h), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(h.selection(), (text::TextRange {15, 3}));
    EXPECT_EQ(bar.countText(), QStringLiteral("2 of 3"));

    // The replace row, from the text's key; one replacement is one step.
    h.view().setFocus();
    // The key is sent to the text view, so this also shows that the command works while the bar is
    // already open for finding.
    h.key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(bar.showsReplace());
    bar.setReplacement(QStringLiteral("dog"));
    bar.replace();
    EXPECT_EQ(h.text(), QStringLiteral("A cat sat.\nThe dog ran.\nNo dog.\nCat!"));
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Replace"));
    // "dog" is as long as "cat", so the last match still starts at 32 after the replacement.
    EXPECT_EQ(h.selection(), (text::TextRange {32, 3})) << "then on to the next match";
    EXPECT_EQ(bar.matches().size(), 2u);

    bar.replaceAll();
    // The replacement goes in as written: "Cat!" turns into "dog!", without taking over the
    // capital.
    EXPECT_EQ(h.text(), QStringLiteral("A dog sat.\nThe dog ran.\nNo dog.\ndog!"));
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Replace All"));
    EXPECT_EQ(bar.countText(), QStringLiteral("No matches"));
    // Back in the text, its Undo takes the replacements back.
    h.view().setFocus();
    h.key(Qt::Key_Z, Qt::ControlModifier);
    // One undo brings back both words that Replace All changed, but the single Replace before it
    // was a step of its own, so "The dog ran." stays.
    EXPECT_EQ(h.text(), QStringLiteral("A cat sat.\nThe dog ran.\nNo dog.\nCat!"));

    QTest::keyClick(findField(h), Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(h.view().extraSelections().isEmpty());
    EXPECT_TRUE(h.view().hasFocus());
}

TEST(FindBar, IsMadeOnceTheNoteIsDrawnAndWaitsHidden)
{
    // A note never shown makes none.
    pennwick::testing::application<QApplication>();
    // Built directly rather than with Harness, which would show the editor and so defeat the
    // check.
    auto unseen = NoteDocument::fromText(QStringLiteral("a cat"));
    NoteEditor hidden(unseen.get(), {}, std::nullopt);
    QCoreApplication::processEvents();
    // Looked up with findChild, which only searches the existing children and cannot bring a bar
    // into being.
    EXPECT_EQ(hidden.findChild<FindBar*>(), nullptr);

    // Drawn, the note gets its bar while the window is idle, so that Ctrl+F finds it made;
    // it takes no room until then.
    Harness h(QStringLiteral("A cat sat.\nThe cat ran."));
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return h.editor->findChild<FindBar*>() != nullptr; }));
    FindBar* bar = h.editor->findChild<FindBar*>();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(h.view().height(), h.editor->height());
    EXPECT_EQ(h.editor->findBar(), bar) << "the same bar, not a second";
    // "cat" is selected before the key is pressed, and the bar takes it as its query; that is why
    // two matches are found without typing.
    h.select(2, 3);
    h.key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->matches().size(), 2u);
    EXPECT_LT(h.view().height(), h.editor->height());
}

TEST(FindBar, TheLinkRunsFindCommandsAndPlacesTheCursor)
{
    // A link with an empty function in place of one that gives an editor; both calls must simply
    // return.
    EditorLink none({});
    none.find(FindAction::show);  // no editor: nothing happens
    none.cursorAtEnd();

    Harness h(QStringLiteral("one two one"));
    h.select(0, 3);
    h.link.find(FindAction::show);
    EXPECT_TRUE(h.editor->findBar()->isVisible());
    EXPECT_EQ(h.editor->findBar()->query(), QStringLiteral("one")) << "the selection is what is found";
    h.link.find(FindAction::next);
    EXPECT_EQ(h.selection(), (text::TextRange {8, 3}));
    h.link.find(FindAction::previous);
    EXPECT_EQ(h.selection(), (text::TextRange {0, 3}));
    h.link.cursorAtEnd();
    EXPECT_EQ(h.selection(), (text::TextRange {11, 0}));

    // The harness's link asks for the editor at the time of each call, so once the editor is
    // destroyed it gives null instead of a dangling pointer.
    h.editor.reset();
    EXPECT_EQ(h.link.editor(), nullptr);
}

// Replace All is called on the bar itself, so the refusal cannot depend on a disabled key or
// button. The matches are still listed afterwards.
TEST(FindBar, AReadOnlyNoteIsSearchedButNotReplaced)
{
    pennwick::testing::application<QApplication>();
    auto document = NoteDocument::fromText(QStringLiteral("cat cat"));
    document->setAccess(NoteAccess::readOnly);
    NoteEditor editor(document.get(), {}, std::nullopt);
    editor.show();
    editor.find(FindAction::showReplace);
    editor.findBar()->setQuery(QStringLiteral("cat"));
    editor.findBar()->setReplacement(QStringLiteral("dog"));
    editor.findBar()->replaceAll();
    EXPECT_EQ(document->text(), QStringLiteral("cat cat"));
    EXPECT_EQ(editor.findBar()->matches().size(), 2u);
}

TEST(FindBar, FindsAgainInTheNewTextDocumentOfARevert)
{
    pennwick::testing::application<QApplication>();
    editortest::NoteOnDisk file;
    file.write("A cat sat.\nThe cat ran.");
    auto opened = file.open();
    ASSERT_TRUE(opened);
    Harness h(std::move(opened));
    FindBar& bar = *h.editor->findBar();
    h.key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(findField(h), QStringLiteral("cat"));
    ASSERT_EQ(bar.matches().size(), 2u);

    // Kept only to compare addresses; it is not to be dereferenced after the revert.
    const QTextDocument* before = h.view().document();
    file.write("cat, cat and cat");
    ASSERT_TRUE(pennwick::testing::awaitTask(h.document->revert()).hasValue());
    Harness::settle();
    ASSERT_NE(h.view().document(), before) << "a revert brings a new text document";

    EXPECT_EQ(bar.matches(), (std::vector<text::TextRange>{{0, 3}, {5, 3}, {13, 3}}));
    const QList<QTextEdit::ExtraSelection> marks = h.view().extraSelections();
    ASSERT_EQ(marks.size(), 3);
    for (const QTextEdit::ExtraSelection& mark : marks) {
        // A cursor belongs to one text document, so marks left over from the old one would not
        // show in the text now on screen.
        EXPECT_EQ(mark.cursor.document(), h.view().document());
        EXPECT_EQ(mark.cursor.selectedText(), QStringLiteral("cat"));
    }
    h.select(0, 3);
    bar.findNext();
    EXPECT_EQ(h.selection(), (text::TextRange{5, 3}));

    // Typing in the new document keeps the bar in step as before.
    h.select(0);
    h.type(QStringLiteral("cat "));
    // The four letters typed at the start make "cat cat, cat and cat", one match more than the
    // three before.
    EXPECT_EQ(bar.matches().size(), 4u);
}

TEST(FindBar, ALongNoteMarksTheMatchesOnScreenAndTheOthersAsTheyComeIntoView)
{
    QString text = QStringLiteral("a needle at the top\n");
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line %1 of hay\n").arg(i);
    text += QStringLiteral("a needle at the end");
    Harness h(text);
    FindBar& bar = *h.editor->findBar();
    h.key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(findField(h), QStringLiteral("needle"));
    ASSERT_EQ(bar.matches().size(), 2u);
    EXPECT_EQ(bar.countText(), QStringLiteral("1 of 2")) << "the count is the whole note's";
    const auto marked = [&] {
        std::vector<qsizetype> at;
        for (const QTextEdit::ExtraSelection& mark : h.view().extraSelections())
            at.push_back(mark.cursor.selectionStart());
        return at;
    };
    // The first match is at 2. Thousands of lines separate it from the other, far more than fit in
    // the window, so just one of the two can be marked at a time.
    EXPECT_EQ(marked(), (std::vector<qsizetype>{2})) << "the far match waits until it shows";

    QScrollBar* scroll = h.view().verticalScrollBar();
    scroll->setValue(scroll->maximum());
    Harness::settle();
    // Scrolling changes the marks but not the selection, so the findNext below still steps from
    // the first match.
    EXPECT_EQ(marked(), (std::vector<qsizetype>{bar.matches()[1].location}));

    bar.findNext();
    EXPECT_EQ(h.selection(), bar.matches()[1]);
    bar.findNext();
    EXPECT_EQ(h.selection(), bar.matches()[0]) << "past the last match the first comes again";
    Harness::settle();
    EXPECT_EQ(marked(), (std::vector<qsizetype>{2})) << "going to a match marks it";
}

TEST(FindBar, ALongNoteShowsTheNextMatchAtOnceAndCountsTheRestBetweenEvents)
{
    QString text;
    // The line has 47 characters, so the loop stops at 25532 lines, long enough that the search
    // cannot end while the query is typed.
    while (text.size() < 1'200'000)
        text += QStringLiteral("Some hay, a needle, and more hay on this line.\n");
    Harness h(text);
    FindBar& bar = *h.editor->findBar();
    const qsizetype middle = h.text().indexOf(u"needle", text.size() / 2);
    // The caret lands in the same line as the needle, after the one in the line before. No other
    // "n" lies between, so even the first letter typed selects the right place.
    h.select(middle - 10);
    h.key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(findField(h), QStringLiteral("needle"));
    EXPECT_EQ(h.selection(), (text::TextRange{middle, 6})) << "the match after the cursor, found at once";
    EXPECT_TRUE(bar.searching()) << "the rest of the note is searched between events";
    EXPECT_EQ(bar.countText(), QString());
    EXPECT_FALSE(h.view().extraSelections().isEmpty()) << "the matches on screen are marked meanwhile";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.searching(); }));
    const qsizetype all = text.count(u"needle");
    const qsizetype before = QStringView(text).first(middle).count(u"needle");
    // The matches before the selected one are counted separately from the bar: 12766 of them, so
    // the text reads "12767 of 25532".
    EXPECT_EQ(bar.countText(), QStringLiteral("%1 of %2").arg(before + 1).arg(all));
    EXPECT_EQ(qsizetype(bar.matches().size()), all);

    // Stepping before the search is done finishes it first.
    QTest::keyClicks(findField(h), QStringLiteral(","));
    EXPECT_TRUE(bar.searching());
    QTest::keyClick(findField(h), Qt::Key_Return);
    EXPECT_FALSE(bar.searching());
    // A comma follows the word in each line, so the longer query has the same number of matches.
    // Return moves on by one, from before + 1 to before + 2.
    EXPECT_EQ(bar.countText(), QStringLiteral("%1 of %2").arg(before + 2).arg(all));
}

}  // namespace findBarTest
