// What copying a reading column's selection puts on the clipboard.

#include "app/views/note-reader/tests/TwoPartColumn.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <memory>

using namespace pennwick;
using namespace pennwick::columntest;

namespace {

// Copies a selection that crosses from one part of a column into the next and checks both forms on
// the clipboard. The plain text must equal the view's selected text, and the HTML must equal what
// Qt writes for the same range of one whole document. The HTML is then read back into a fresh
// document, to see that text and bold survive pasting. It runs once for a short stretch over the
// seam and once for everything.
TEST(ColumnCopy, CopyGivesPlainTextAndTheRichTextOfTheSameSelectionOfOneDocument)
{
    QString rich;
    for (int i = 0; rich.size() < 2 * ReadingParts::firstScreensUnits; ++i)
        rich += QStringLiteral("# Chapter %1\n\nA paragraph with **strong** words.\n\n- one %1\n- two\n\n"
                               "> quoted %1\n\n"
                               "| a | b |\n|---|---|\n| 1 | 2 |\n\n```\ncode %1\n```\n\n")
                    .arg(i);
    struct Case {
        QString text;
        bool all;
    };
    // From the first part's last paragraph into the second part's first; everything.
    for (const Case& c : {Case{twoPartNote(), false}, Case{rich, true}}) {
        TwoParts column;
        column.text = c.text;
        // The starts are worked out from the text, so the text has to be set before them and both
        // before the parts are placed.
        column.starts = ReadingParts::starts(column.text, 1);
        column.place();
        ASSERT_EQ(column.view.placedParts(), 2u);
        const int from = c.all ? 0 : column.view.part(0).document->lastBlock().position();
        // In the whole document the second part begins one past the seam, so its position 40 is
        // seam + 41: with the seam at 500, that is 541.
        const int to = c.all ? column.spokenText()->characterCount() : column.seam() + 41;
        if (c.all)
            QTest::keySequence(&column.view, QKeySequence::SelectAll);
        else
            column.view.select({0, from}, {1, 40});
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(&column.view, QKeySequence::Copy);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->text(), column.view.selectedText());
        ASSERT_TRUE(copied->hasHtml());
        const std::unique_ptr<QTextDocument> whole = column.whole();
        QTextCursor same(whole.get());
        // The first call sets the anchor, the second moves only the position, which selects the
        // range between.
        same.setPosition(from);
        same.setPosition(to, QTextCursor::KeepAnchor);
        EXPECT_EQ(copied->html(), same.selection().toHtml()) << c.all;
        // Its strong words read as bold where they are pasted, and only they.
        QTextDocument pasted;
        pasted.setHtml(copied->html());
        EXPECT_EQ(pasted.toPlainText(), column.view.selectedText());
        for (const QTextBlock& block : {pasted.firstBlock(), pasted.lastBlock()}) {
            const int strong = block.text().indexOf(QStringLiteral("strong"));
            if (strong < 0)
                continue;
            QTextCursor at(block);
            // A cursor's format is that of the character before it, so one past the word's start
            // reads its first letter, and two before the start reads a character ahead of the word
            // and its space.
            at.setPosition(block.position() + strong + 1);
            EXPECT_GE(at.charFormat().fontWeight(), QFont::Bold);
            at.setPosition(block.position() + strong - 2);
            EXPECT_LT(at.charFormat().fontWeight(), QFont::Bold);
        }
    }
}

}  // namespace
