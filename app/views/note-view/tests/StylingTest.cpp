/*
 * Checks how a single line of Markdown is turned into character formats, task boxes, line shapes
 * and pictures, without showing an editor. Most tests send a line through style(), which fills in
 * a paragraph input and calls styleParagraph. formatAt() then flattens the overlapping format
 * ranges at one offset, and expectLook() compares the result with a named look. Two further tests
 * cover how a document selection is cut down to one paragraph and how heading and code fonts are
 * sized from the body font. Fonts need a running QApplication, so it is requested before any
 * letters are made.
 */
#include "app/views/note-view/ParagraphStyling.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "core/note-session/NoteMeasures.h"
#include "testing/Monospace.h"
#include "testing/QtApplication.h"


#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// The two inks differ from each other and from black, so a colour found in a format tells which
// ink was used.
const QColor secondary(10, 20, 30);
const QColor link(40, 50, 60);

EditorColours colours()
{
    EditorColours c;
    c.text = Qt::black;
    c.secondary = secondary;
    c.styles.inks = {QColor(Qt::black), secondary, link};
    return c;
}

// The format the paragraph's units get at `offset`, the ranges merged in order.
QTextCharFormat formatAt(const StyledParagraph& styled, int offset)
{
    QTextCharFormat f;
    // Merging copies just the properties a range sets. A later range therefore overrides an
    // earlier one where both set the same property, and the rest adds up, as with bold inside
    // italics.
    for (const QTextLayout::FormatRange& r : styled.formats)
        if (offset >= r.start && offset < r.start + r.length)
            f.merge(r.format);
    return f;
}

// The line is styled as one in the middle of a note, neither first nor last. With no selection
// given, it is styled as read, with its markup hidden where the styling hides it.
StyledParagraph style(const QString& line, std::vector<UnitRange> selection = {}, LineContext context = {})
{
    pennwick::testing::application<QApplication>();
    EditorLetters letters(editortest::bodyFont());
    ParagraphInput input;
    input.text = line;
    input.context = context;
    input.isFirst = false;
    input.isLast = false;
    input.selection = std::move(selection);
    return styleParagraph(input, letters, colours());
}

// These name what a reader would see at one offset; expectLook() holds the properties that make up
// each of them.
enum class Look { plain, heading1, heading6, strong, emphasis, strongEmphasis, strike, code, hidden, linkText, markup, clearBox };

// The offset counts UTF-16 units from the start of the line, markup included. In "Some **bold**
// text", 5 is the first asterisk and 7 is the "b".
struct Case {
    const char* line;
    std::vector<UnitRange> selection;
    int offset;
    Look look;
};

// Checks just the properties that define the look, so a format may carry others without failing.
void expectLook(const QTextCharFormat& f, Look look)
{
    const double body = editortest::bodyFont().pointSizeF();
    switch (look) {
    case Look::plain:
        // Plain text must leave size and colour unset, not set them to the body's values, so that
        // the document's defaults show through.
        EXPECT_FALSE(f.hasProperty(QTextFormat::FontPointSize));
        EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
        break;
    case Look::heading1:
        EXPECT_EQ(f.fontPointSize(), NoteMeasures::headingSize(1, body));
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        break;
    case Look::heading6:
        // The smallest heading has the body's size, so its weight alone sets it apart.
        EXPECT_EQ(f.fontPointSize(), body);
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        break;
    case Look::strong:
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        EXPECT_FALSE(f.fontItalic());
        break;
    case Look::emphasis:
        EXPECT_TRUE(f.fontItalic());
        EXPECT_NE(f.fontWeight(), QFont::Bold);
        break;
    case Look::strongEmphasis:
        EXPECT_TRUE(f.fontItalic());
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        break;
    case Look::strike:
        EXPECT_TRUE(f.fontStrikeOut());
        break;
    case Look::code:
        EXPECT_TRUE(pennwick::testing::drawsMonospaced(f.font())) << f.font().family().toStdString();
        break;
    case Look::hidden:
        // Hidden markup stays in the text but is shrunk to almost nothing and made transparent.
        // Strike-out and italics must be off as well, since they could still leave a trace.
        EXPECT_LT(f.fontPointSize(), 0.1);
        EXPECT_EQ(f.foreground().color().alpha(), 0);
        EXPECT_FALSE(f.fontStrikeOut());
        EXPECT_FALSE(f.fontItalic());
        break;
    case Look::linkText:
        EXPECT_EQ(f.foreground().color(), link);
        break;
    case Look::markup:
        EXPECT_EQ(f.foreground().color(), secondary);
        // fontPointSize() gives 0 when no size is set, which means the default size and not a tiny
        // one. It is counted as 1 here, so the check fails just for markup shrunk as hidden text
        // is.
        EXPECT_GT(f.fontPointSize() == 0 ? 1 : f.fontPointSize(), 0.1);
        break;
    case Look::clearBox:
        // The box's characters are transparent but keep a monospaced font and are not shrunk away
        // as hidden markup is, which leaves room for the box drawn in their place.
        EXPECT_EQ(f.foreground().color().alpha(), 0);
        EXPECT_TRUE(pennwick::testing::drawsMonospaced(f.font()));
        break;
    }
}

TEST(ParagraphStyling, LooksOfLines)
{
    // "[text](addr.md)" is 15 units long, so the caret at 15 stands just past its end and still
    // counts as on the line. In "- [ ] task", offset 3 is the blank between the brackets.
    const std::vector<Case> cases = {
        {"# Title", {}, 3, Look::heading1},
        {"# Title", {}, 0, Look::markup},
        {"###### Six", {}, 8, Look::heading6},
        {"Some **bold** text", {}, 7, Look::strong},
        {"Some **bold** text", {}, 5, Look::markup},
        {"Some **bold** text", {}, 1, Look::plain},
        {"an *aside* here", {}, 5, Look::emphasis},
        {"***both***", {}, 4, Look::strongEmphasis},
        {"~~gone~~ now", {}, 3, Look::strike},
        {"a `code` b", {}, 3, Look::code},
        {"[text](addr.md)", {}, 0, Look::hidden},
        {"[text](addr.md)", {}, 2, Look::linkText},
        {"[text](addr.md)", {}, 8, Look::hidden},
        // The caret on the line shows the markup, dimmed.
        {"[text](addr.md)", {{3, 3}}, 0, Look::markup},
        {"[text](addr.md)", {{3, 3}}, 8, Look::markup},
        {"[text](addr.md)", {{15, 15}}, 0, Look::markup},
        {"- [ ] task", {}, 3, Look::clearBox},
        {"- [ ] task", {{3, 3}}, 3, Look::markup},
        {"> a quote", {}, 4, Look::markup},
        {"plain words only", {}, 4, Look::plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.offset));
        expectLook(formatAt(style(QString::fromUtf8(c.line), c.selection), c.offset), c.look);
    }
}

TEST(ParagraphStyling, PlainLinesAreLeftAlone)
{
    const StyledParagraph styled = style(u"Nothing to see here."_qs);
    EXPECT_TRUE(styled.formats.isEmpty());
    EXPECT_FALSE(styled.isStyled());
}

TEST(ParagraphStyling, TaskBoxesAreDrawnUnlessTheSelectionTouchesThem)
{
    // The range 2 to 5 covers "[x]", its end exclusive. A caret at 5, directly behind the closing
    // bracket, already touches the box and brings the characters back.
    const StyledParagraph drawn = style(u"- [x] done"_qs);
    ASSERT_EQ(drawn.look.boxes.size(), 1u);
    EXPECT_EQ(drawn.look.boxes[0].range, (UnitRange{2, 5}));
    EXPECT_TRUE(drawn.look.boxes[0].isDone);
    EXPECT_TRUE(style(u"- [x] done"_qs, {{5, 5}}).look.boxes.empty());
}

TEST(ParagraphStyling, ShapesOfQuotesAndCode)
{
    const StyledParagraph quote = style(u"> > nested"_qs);
    EXPECT_EQ(quote.look.shape.quoteLevel, 2);
    EXPECT_EQ(quote.look.shape.indent, 32);

    // A line cannot tell by itself that it is inside a code block; the context says so. With a
    // fence open and no fence marker on the line, it is a middle line of the block.
    LineContext inFence;
    inFence.fence = CodeFence{};
    const StyledParagraph code = style(u"let x = 1"_qs, {}, inFence);
    EXPECT_EQ(code.look.shape.codeEdge, LineShape::CodeEdge::middle);
    EXPECT_EQ(code.look.shape.indent, 12);
    expectLook(formatAt(code, 2), Look::code);
}

// The same input is styled twice. Without a folder there is nothing to resolve the address
// against, so no picture results. With the folder "Travel", the address leads to A1.png in Travel,
// Attachments.
TEST(ParagraphStyling, PictureLinesOnlyWithAFolder)
{
    pennwick::testing::application<QApplication>();
    EditorLetters letters(editortest::bodyFont());
    ParagraphInput input;
    const QString line = u"![Alt](Attachments/A1.png)"_qs;
    input.text = line;
    EXPECT_FALSE(styleParagraph(input, letters, colours()).look.picture);

    const FolderPath folder(QStringList{u"Travel"_qs});
    input.folder = &folder;
    int asked = 0;
    // The callback stands in for the loaded pictures and counts its calls, since styling a line
    // should ask once for its picture.
    input.pictureShown = [&](const ImageFile&) {
        ++asked;
        return std::optional(PictureShown{512, 200, 100});
    };
    const StyledParagraph styled = styleParagraph(input, letters, colours());
    ASSERT_TRUE(styled.look.picture);
    EXPECT_EQ(styled.look.picture->file, ImageFile(FolderPath(QStringList{u"Travel"_qs, u"Attachments"_qs}), u"A1.png"_qs));
    EXPECT_EQ(styled.look.picture->shown, (PictureShown{512, 200, 100}));
    EXPECT_EQ(asked, 1);
}

TEST(ParagraphStyling, SelectionInParagraph)
{
    using text::TextRange;
    // A caret right after the content counts; one at the next line's start does not.
    EXPECT_EQ(selectionInParagraph({TextRange{10, 0}}, 5, 10, 11), (std::vector<UnitRange>{{5, 5}}));
    // The paragraph starts at 5, its content ends at 10 and the next line starts at 11. Results
    // count from the paragraph's start, so a selection of 0 to 8 is cut to 5 to 8 and comes out as
    // {0, 3}. One of 0 to 5 merely touches the start and selects nothing here.
    EXPECT_TRUE(selectionInParagraph({TextRange{11, 0}}, 5, 10, 11).empty());
    EXPECT_EQ(selectionInParagraph({TextRange{0, 8}}, 5, 10, 11), (std::vector<UnitRange>{{0, 3}}));
    EXPECT_TRUE(selectionInParagraph({TextRange{0, 5}}, 5, 10, 11).empty());
}

}  // namespace

TEST(EditorLetters, KeepTheBodysUnitForHeadingsAndCode)
{
    pennwick::testing::application<QApplication>();
    QFont points = editortest::bodyFont();
    points.setPointSizeF(12);
    QFont pixels = editortest::bodyFont();
    pixels.setPixelSize(16);
    for (const QFont& body : {points, pixels}) {
        EditorLetters letters(body);
        // A QFont is sized either in points or in pixels, and the getter for the other unit gives
        // -1. This picks the one in use, so one set of checks serves both bodies.
        const auto size = [](const QFont& f) { return f.pixelSize() > 0 ? double(f.pixelSize()) : f.pointSizeF(); };
        const QFont& heading = letters.letter(1);
        const QFont& code = letters.letter(LetterTraits::code | 2);
        EXPECT_EQ(heading.pixelSize() > 0, body.pixelSize() > 0);
        EXPECT_GT(size(heading), size(body) * 1.2);
        // Code inside a level 2 heading takes the heading's size, not the body's.
        EXPECT_EQ(size(code), size(letters.letter(2)));
        EXPECT_GT(size(code), size(body));
    }
}
