#include "app/views/note-view/MarkdownStyler.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "testing/QtApplication.h"

#include <QTextCursor>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// A styled document without a view: every block styled once, so that what an edit marks
// for styling again shows as blocks that are no longer current.
struct Styled {
    bool started = (pennwick::testing::application<QApplication>(), true);
    std::unique_ptr<NoteDocument> note;
    QTextDocument& document;
    MarkdownStyler styler;

    explicit Styled(const QString& text) : note(NoteDocument::fromText(text)), document(*note->textDocument())
    {
        styler.attach(note.get(), editortest::bodyFont());
        styleAll();
    }

    void styleAll()
    {
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            styler.look(b);
    }

    std::vector<QString> stale() const
    {
        std::vector<QString> out;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            if (!styler.isCurrent(b))
                out.push_back(b.text());
        return out;
    }

    void replace(int from, int to, const QString& with)
    {
        QTextCursor c(&document);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.insertText(with);
    }
};

using Lines = std::vector<QString>;

TEST(Restyle, InsertingAFirstLineRestylesTheOldFirstLine)
{
    Styled s(u"# Title\nbody"_qs);
    EXPECT_EQ(s.styler.look(s.document.begin()).shape.spaceBefore, 0);
    s.replace(0, 0, u"Intro\n"_qs);
    EXPECT_EQ(s.stale(), (Lines{u"Intro"_qs, u"# Title"_qs}));
    EXPECT_EQ(s.styler.look(s.document.begin().next()).shape.spaceBefore, 12);
}

TEST(Restyle, DeletingTheLastLineOfAnOpenFenceRestylesTheLineAbove)
{
    Styled s(u"```\ncode\nmore"_qs);
    EXPECT_EQ(s.styler.look(s.document.findBlockByNumber(1)).shape.codeEdge, LineShape::CodeEdge::middle);
    const int more = int(s.styler.text().indexOf(u"more"));
    s.replace(more, more + 4, {});
    EXPECT_THAT(s.stale(), ::testing::Contains(u"code"_qs));
    EXPECT_EQ(s.styler.look(s.document.findBlockByNumber(1)).shape.codeEdge, LineShape::CodeEdge::bottom);
}

TEST(Restyle, TheLineBelowAChangedSetextHeadingLine)
{
    // The second line of a two-line heading has no space above; once the first line is
    // no longer part of the heading, it gets that space, though its own role is unchanged.
    Styled s(u"text\n\nA\nB\n===\n"_qs);
    const QTextBlock b = s.document.findBlockByNumber(3);
    EXPECT_EQ(s.styler.look(b).shape.spaceBefore, 0);
    const int a = int(s.styler.text().indexOf(u"A\u2029"));
    s.replace(a, a + 1, {});
    EXPECT_THAT(s.stale(), ::testing::IsSupersetOf({u""_qs, u"B"_qs}));
    EXPECT_THAT(s.stale(), ::testing::Not(::testing::Contains(u"text"_qs)));
    EXPECT_EQ(s.styler.look(s.document.findBlockByNumber(3)).shape.spaceBefore, 12);
}

TEST(Restyle, TheLineBelowALineThatJoinsASetextHeading)
{
    // Taking the marks off the heading above makes it the first line of the setext heading:
    // the line below keeps its role but loses its space above.
    Styled s(u"text\n\n# A\nB\n===\n"_qs);
    EXPECT_EQ(s.styler.look(s.document.findBlockByNumber(3)).shape.spaceBefore, 12);
    s.replace(6, 8, {});
    EXPECT_THAT(s.stale(), ::testing::IsSupersetOf({u"A"_qs, u"B"_qs}));
    EXPECT_EQ(s.styler.look(s.document.findBlockByNumber(3)).shape.spaceBefore, 0);
}

TEST(Restyle, TypingRestylesOnlyItsOwnLine)
{
    Styled s(u"one\ntwo [a](b.md)\nthree"_qs);
    s.replace(5, 5, u"x"_qs);
    EXPECT_EQ(s.stale(), (Lines{u"txwo [a](b.md)"_qs}));
    EXPECT_FALSE(s.styler.lastRestyle().has_value());
}

TEST(Restyle, ACaretMoveShowsOrHidesExactlyOneLinesMarkup)
{
    Styled s(u"plain\n[a](b.md) link\nmore plain\n[c](d.md)"_qs);
    const qsizetype link = s.styler.text().indexOf(u"[a]");
    const qsizetype other = s.styler.text().indexOf(u"[c]");
    s.styler.selectionChanged({{2, 0}});
    // Onto the link line: its markup shows.
    EXPECT_EQ(s.styler.selectionChanged({{link + 5, 0}}), (std::vector<qsizetype>{link}));
    // Within the line: nothing changes.
    EXPECT_TRUE(s.styler.selectionChanged({{link + 2, 0}}).empty());
    // Onto a plain line: the link line hides its markup again.
    EXPECT_EQ(s.styler.selectionChanged({{link + 20, 0}}), (std::vector<qsizetype>{link}));
    // From one link line to the other: both change.
    s.styler.selectionChanged({{link, 0}});
    EXPECT_EQ(s.styler.selectionChanged({{other + 1, 0}}), (std::vector<qsizetype>{link, other}));
}

TEST(Restyle, RestyledLinesFollowTheSelection)
{
    Styled s(u"[a](b.md)\nnext"_qs);
    const QTextBlock line = s.document.begin();
    auto pointSizeAt0 = [&] {
        s.styler.look(line);
        for (const auto& r : line.layout()->formats())
            if (r.start == 0 && r.format.hasProperty(QTextFormat::FontPointSize))
                return r.format.fontPointSize();
        return editortest::bodyFont().pointSizeF();
    };
    EXPECT_LT(pointSizeAt0(), 0.1);
    s.styler.restyle(s.styler.selectionChanged({{1, 0}}));
    EXPECT_FALSE(s.styler.isCurrent(line));
    EXPECT_GT(pointSizeAt0(), 1);
}

TEST(Restyle, TheTextFollowsEveryKindOfEdit)
{
    Styled s(u"first\nsecond\nthird"_qs);
    s.replace(2, 9, u"X\nY\nZ"_qs);
    s.replace(0, 0, u"# "_qs);
    QTextCursor end(&s.document);
    end.movePosition(QTextCursor::End);
    end.insertText(u"\n```"_qs);
    end.deletePreviousChar();
    EXPECT_EQ(s.styler.text(), s.document.toRawText());
    EXPECT_EQ(s.styler.blocks(), BlockMap(s.document.toRawText()));
    s.document.setPlainText(u"all new\ntext"_qs);
    EXPECT_EQ(s.styler.text(), s.document.toRawText());
    EXPECT_EQ(s.styler.blocks(), BlockMap(s.document.toRawText()));
    s.styleAll();
    s.note->setText(u"```\nset anew\n"_qs);
    EXPECT_EQ(s.styler.blocks(), BlockMap(s.document.toRawText()));
    EXPECT_EQ(s.stale(), (Lines{u"```"_qs, u"set anew"_qs, u""_qs})) << "every line of a text set anew";
    ASSERT_TRUE(s.note->applyChange({{0, 3}, u"~~~"_qs, {0, 0}}, u"Change"_qs));
    ASSERT_TRUE(s.note->undo());
    EXPECT_EQ(s.styler.text(), s.document.toRawText());
    EXPECT_EQ(s.styler.blocks(), BlockMap(s.document.toRawText()));
}

TEST(Restyle, DetachingLeavesNoFormatsBehind)
{
    Styled s(u"# Title\n[a](b.md)"_qs);
    s.document.setModified(false);
    s.styler.detach();
    for (QTextBlock b = s.document.begin(); b.isValid(); b = b.next()) {
        EXPECT_TRUE(b.layout()->formats().isEmpty());
        EXPECT_EQ(b.userData(), nullptr);
    }
    EXPECT_FALSE(s.document.isModified());
    EXPECT_EQ(s.document.availableUndoSteps(), 0);
}

// Some lines styled, then edited around and inside, as a user scrolls and types: whatever
// Qt made of the blocks, detaching takes every look and format off again.
struct DetachCase {
    const char* name;
    int from;
    int to;
    const char16_t* with;
};

void PrintTo(const DetachCase& edit, std::ostream* out) { *out << edit.name; }

class DetachAfterEdits : public ::testing::TestWithParam<DetachCase> {};

TEST_P(DetachAfterEdits, LeavesNoLookBehind)
{
    // Twelve lines of marked text, every one of which gets formats when styled.
    QString text;
    for (int i = 0; i < 12; ++i)
        text += u"**line %1** with [a link](n.md)\n"_qs.arg(i, 2, 10, QChar(u'0'));
    pennwick::testing::application<QApplication>();
    auto note = NoteDocument::fromText(text);
    QTextDocument& document = *note->textDocument();
    MarkdownStyler styler;
    styler.attach(note.get(), editortest::bodyFont());
    // Lines 3 to 8 styled, line 5 let go of again, as the layout does far from the screen.
    for (int i = 3; i <= 8; ++i)
        styler.look(document.findBlockByNumber(i));
    styler.forget(document.findBlockByNumber(5));
    ASSERT_FALSE(document.findBlockByNumber(4).layout()->formats().isEmpty());

    const DetachCase& edit = GetParam();
    QTextCursor c(&document);
    c.setPosition(edit.from);
    c.setPosition(edit.to, QTextCursor::KeepAnchor);
    c.insertText(QString::fromUtf16(edit.with));
    // Styled again after the edit, where the layout would.
    styler.look(document.findBlock(edit.from));

    styler.detach();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        SCOPED_TRACE(b.text().toStdString());
        EXPECT_TRUE(!b.layout() || b.layout()->formats().isEmpty());
        EXPECT_EQ(b.userData(), nullptr);
        EXPECT_EQ(b.userState(), -1);
    }
}

// Each line is 32 units long with its break; line n starts at 32 * n.
INSTANTIATE_TEST_SUITE_P(Restyle, DetachAfterEdits,
                         ::testing::Values(DetachCase{"LinesAddedAbove", 10, 10, u"new\nlines added above all the styled ones\n"},
                                           DetachCase{"LinesRemovedAbove", 0, 64, u""},
                                           DetachCase{"AStyledLineSplit", 3 * 32 + 5, 3 * 32 + 5, u"\n\n"},
                                           DetachCase{"LinesTypedAtAStyledLinesStart", 4 * 32, 4 * 32, u"a\nb\n"},
                                           DetachCase{"AStyledLineJoinedToTheOneAbove", 3 * 32 - 1, 3 * 32, u""},
                                           DetachCase{"AStyledLineJoinedToTheOneBelow", 9 * 32 - 1, 9 * 32, u" "},
                                           DetachCase{"StyledLinesReplaced", 2 * 32 + 4, 7 * 32 + 4, u"x\ny"},
                                           DetachCase{"TheLastStyledLineTypedInto", 8 * 32 + 2, 8 * 32 + 2, u"**"}),
                         [](const ::testing::TestParamInfo<DetachCase>& info) { return std::string(info.param.name); });

}  // namespace
