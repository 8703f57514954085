#include "app/models/note-document/TextRelease.h"
#include "app/views/note-view/EditorGeometry.h"
#include "app/views/note-view/EditorPictures.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "testing/QtEvents.h"
#include "testing/QtApplication.h"

#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

struct Shown {
    bool started = (pennwick::testing::application<QApplication>(), true);
    QTextEdit view;
    std::unique_ptr<NoteDocument> note;
    QTextDocument& document;
    std::unique_ptr<LiveEditor> editor;
    editortest::FakeDecoder decoder;

    explicit Shown(const QString& text, std::shared_ptr<NoteImages> images = std::make_shared<NoteImages>(),
                   QSize pane = {640, 600}, QSize pictures = {400, 200})
        : note(NoteDocument::fromText(text)), document(*note->textDocument())
    {
        view.resize(pane);
        document.setDefaultFont(editortest::bodyFont());
        decoder.size = pictures;
        editor = std::make_unique<LiveEditor>(&view, note.get(), editortest::bodyFont(), std::move(images),
                                              decoder.decoder());
        editor->setPictureSource(FolderPath{}, WikiTargets::empty());
        view.show();
        settle();
    }

    void settle(int rounds = 4)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            editor->pictures()->settle();
            view.viewport()->repaint();
        }
    }

    NoteLayout& layout() { return editor->layout(); }
    QTextBlock block(int n) const { return document.findBlockByNumber(n); }
    double top(int n) { return layout().blockBoundingRect(block(n)).top(); }
    QTextLine lastLine(int n) const { return block(n).layout()->lineAt(block(n).layout()->lineCount() - 1); }
};

TEST(EditorLayout, CodeBlockIsOneBackgroundWithItsSpaceAround)
{
    Shown s(u"para\n```\ncode\n```\nafter"_qs);
    const auto first = s.layout().codeRect(s.block(1));
    const auto middle = s.layout().codeRect(s.block(2));
    const auto last = s.layout().codeRect(s.block(3));
    ASSERT_TRUE(first && middle && last);
    EXPECT_FALSE(s.layout().codeRect(s.block(0)));

    // The background reaches 12 points above the first line and below the last one.
    EXPECT_EQ(first->top(), s.top(1));
    EXPECT_EQ(s.block(1).layout()->lineAt(0).y(), 12);
    EXPECT_EQ(last->bottom() - (s.top(3) + s.lastLine(3).y() + s.lastLine(3).height()), 12);
    // Consecutive lines join; the background spans the text container.
    EXPECT_EQ(first->bottom(), middle->top());
    EXPECT_EQ(middle->bottom(), last->top());
    EXPECT_EQ(first->left(), s.layout().inset());
    EXPECT_EQ(first->width(), s.layout().containerWidth());
    // Code text is indented 12 and ends 12 before the container's edge.
    const QTextLine code = s.block(2).layout()->lineAt(0);
    EXPECT_EQ(code.x(), s.layout().inset() + 12);
    EXPECT_EQ(code.x() + code.width(), s.layout().inset() + s.layout().containerWidth() - 12);
}

TEST(EditorLayout, OnlyTheOuterCornersOfCodeAreRounded)
{
    using Edge = LineShape::CodeEdge;
    const QRectF r(24, 100, 500, 20);
    struct Case {
        Edge edge;
        bool roundTop;
        bool roundBottom;
    };
    for (const Case& c : {Case{Edge::top, true, false}, Case{Edge::middle, false, false},
                          Case{Edge::bottom, false, true}, Case{Edge::single, true, true}}) {
        SCOPED_TRACE(int(c.edge));
        const QRectF filled = EditorGeometry::codeBackground(r, c.edge);
        // A corner shows inside the clip only where the rounded rectangle ends with the block.
        EXPECT_EQ(filled.top() == r.top(), c.roundTop);
        EXPECT_EQ(filled.bottom() == r.bottom(), c.roundBottom);
        EXPECT_EQ(filled.left(), r.left());
        EXPECT_EQ(filled.width(), r.width());
    }
}

TEST(EditorLayout, QuoteBarsStandAtTheirLevels)
{
    Shown s(u"> one\n> > two\nthree"_qs);
    const std::vector<QRectF> bars = s.layout().quoteBars(s.block(1));
    ASSERT_EQ(bars.size(), 2u);
    const double inset = s.layout().inset();
    EXPECT_EQ(bars[0], QRectF(inset, s.top(1), 4, s.lastLine(1).y() + s.lastLine(1).height()));
    EXPECT_EQ(bars[1].left(), inset + 16);
    EXPECT_EQ(bars[1].width(), 4);
    EXPECT_EQ(s.layout().quoteBars(s.block(0)).size(), 1u);
    EXPECT_TRUE(s.layout().quoteBars(s.block(2)).empty());
    // The quote's text stands 16 points in per level.
    EXPECT_EQ(s.block(1).layout()->lineAt(0).x(), inset + 32);
}

TEST(EditorLayout, WrappedQuoteLinesStandUnderTheText)
{
    Shown s(u"> "_qs + QString(u"word "_qs).repeated(60));
    const QTextLayout* layout = s.block(0).layout();
    ASSERT_GT(layout->lineCount(), 1);
    EXPECT_EQ(layout->lineAt(1).x(), layout->lineAt(0).cursorToX(2));
}

TEST(EditorLayout, PictureHangsUnderItsLineWithItsRoom)
{
    Shown s(u"above\n![Alt](Attachments/P.png)\nbelow"_qs);
    const auto picture = s.layout().pictureRect(s.block(1));
    ASSERT_TRUE(picture);
    const QTextLine line = s.lastLine(1);
    EXPECT_EQ(picture->top(), s.top(1) + line.y() + line.height() + 12);
    EXPECT_EQ(picture->left(), s.layout().inset());
    EXPECT_EQ(picture->size(), QSizeF(400, 200));
    EXPECT_EQ(s.top(2) - s.top(1), line.y() + line.height() + 200 + 24);

    // A click on the picture puts the caret at the end of its line.
    EXPECT_EQ(s.layout().pictureLineEndAt(picture->center()), s.block(1).position() + s.block(1).length() - 1);
    EXPECT_FALSE(s.layout().pictureLineEndAt(QPointF(30, s.top(1) + 2)));
}

TEST(EditorLayout, TaskBoxesAreCentredOnTheirCharacters)
{
    Shown s(u"- [ ] open\n- [x] done"_qs);
    const std::vector<NoteLayout::Box> boxes = s.layout().boxes(s.block(1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isDone);
    EXPECT_EQ(boxes[0].location, s.block(1).position() + 2);
    const QRectF frame = EditorGeometry::boxFrame(boxes[0].characters, QSizeF(13, 13));
    EXPECT_EQ(frame.center(), boxes[0].characters.center());
    EXPECT_GT(boxes[0].characters.width(), 0);

    const auto hit = s.layout().boxAt(boxes[0].characters.center());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->location, boxes[0].location);
    EXPECT_FALSE(s.layout().boxAt(QPointF(boxes[0].characters.right() + 40, boxes[0].characters.center().y())));
}

TEST(EditorLayout, HitTestsAndCursorRectsAgree)
{
    Shown s(u"# Title\nSome words on a line\n\n```\ncode\n```"_qs);
    for (int position : {0, 3, 10, 20, 30, 36}) {
        SCOPED_TRACE(position);
        QTextCursor c(&s.document);
        c.setPosition(position);
        s.view.setTextCursor(c);
        const QRect rect = s.view.cursorRect();
        const QPointF inDocument = QPointF(rect.center()) + QPointF(0, s.view.verticalScrollBar()->value());
        EXPECT_EQ(s.layout().hitTest(inDocument, Qt::FuzzyHit), position);
    }
}

TEST(EditorLayout, HeightsFollowEditsAndLayoutFinishes)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += u"Line "_qs + QString::number(i) + u" with **bold** words\n"_qs;
    Shown s(text);
    s.layout().finishLayout();
    EXPECT_TRUE(s.layout().isComplete());
    const double before = s.layout().documentSize().height();
    QTextCursor c(&s.document);
    c.setPosition(s.block(1000).position());
    c.insertText(u"new line\n"_qs);
    s.layout().finishLayout();
    const double lineHeight = s.top(1001) - s.top(1000);
    EXPECT_NEAR(s.layout().documentSize().height(), before + lineHeight, 0.01);
    EXPECT_EQ(s.layout().blockBoundingRect(s.document.lastBlock()).bottom() + s.layout().inset(),
              s.layout().documentSize().height());
}

}  // namespace

namespace {

TEST(EditorLayout, TakingTheEditorOffLeavesTheDocumentToTheNext)
{
    pennwick::testing::application<QApplication>();
    QTextEdit view;
    auto note = NoteDocument::fromText(u"# Title\n[a](b.md)\n- [ ] task"_qs);
    QTextDocument& document = *note->textDocument();
    {
        LiveEditor first(&view, note.get(), editortest::bodyFont());
        view.viewport()->repaint();
    }
    // What stays on the document lays nothing out, and lets the document go a slice at a time.
    EXPECT_EQ(document.documentLayout()->documentSize(), QSizeF());
    EXPECT_TRUE(TextRelease::isQuiet(document.documentLayout()));
    // The note still hears of changes made while no editor shows it.
    QTextCursor(&document).insertText(u"x"_qs);
    EXPECT_EQ(document.toPlainText(), u"x# Title\n[a](b.md)\n- [ ] task"_qs);
    EXPECT_EQ(note->text(), document.toPlainText());
    EXPECT_TRUE(note->canUndo());

    LiveEditor second(&view, note.get(), editortest::bodyFont());
    view.viewport()->repaint();
    EXPECT_EQ(second.styler().text(), document.toRawText());
    EXPECT_EQ(second.layout().boxes(document.lastBlock()).size(), 1u);
}

}  // namespace

namespace {

TEST(EditorLayout, ANewPaletteRecoloursTheNote)
{
    Shown s(u"see [the link](b.md) here"_qs);
    QPalette palette = s.view.palette();
    palette.setColor(QPalette::Link, QColor(200, 0, 0));
    s.view.setPalette(palette);
    s.settle();
    QColor linkText;
    for (const auto& r : s.block(0).layout()->formats())
        if (r.start == 5)
            linkText = r.format.foreground().color();
    EXPECT_EQ(linkText, QColor(200, 0, 0));
}

}  // namespace

namespace {

// A short note whose picture is taller than the pane: the scroll bar that the picture
// brings narrows the column, which shrinks the picture, which may take the scroll bar
// away again. Every shape and pane width must come to rest with the bar where it belongs,
// in a low pane and in one just too low for the note.
TEST(EditorLayout, APictureTallerThanThePaneComesToRest)
{
    struct Case {
        QSize picture;
        int paneWidth;
    };
    const std::vector<Case> cases = {
        {{1000, 1000}, 640}, {{1000, 1000}, 360}, {{646, 84}, 300},  {{646, 84}, 420},
        {{84, 646}, 500},    {{2000, 380}, 640},  {{400, 2000}, 640}, {{120, 90}, 200},
    };
    for (const Case& c : cases) {
        const QString note = u"# Trip\n![Map](Attachments/Map.png)\nThe end."_qs;
        const auto shown = [&](int paneHeight) {
            return std::make_unique<Shown>(note, std::make_shared<NoteImages>(), QSize(c.paneWidth, paneHeight),
                                           c.picture);
        };
        // The note's height where no bar is needed, less a little.
        const int justTooLow = int(shown(4000)->layout().documentSize().height()) - 4;
        for (const int paneHeight : {240, justTooLow}) {
            SCOPED_TRACE(std::to_string(c.picture.width()) + "x" + std::to_string(c.picture.height()) + " in a pane "
                         + std::to_string(c.paneWidth) + "x" + std::to_string(paneHeight));
            const std::unique_ptr<Shown> s = shown(paneHeight);
            s->settle(4);
            QScrollBar* bar = s->view.verticalScrollBar();
            int flips = 0;
            QObject::connect(bar, &QScrollBar::rangeChanged, [&](int, int) { ++flips; });
            s->settle(10);
            EXPECT_EQ(flips, 0) << "the bar keeps changing";

            const auto picture = s->layout().pictureRect(s->block(1));
            ASSERT_TRUE(picture) << "the picture is shown";
            EXPECT_LE(picture->right(), s->layout().inset() + s->layout().containerWidth() + 0.5);
            const double height = s->layout().documentSize().height();
            const int viewport = s->view.viewport()->height();
            // The bar scrolls by whole pixels: a document less than one taller than the
            // viewport has nothing to scroll.
            EXPECT_EQ(bar->isVisible(), height >= viewport + 1) << "document " << height << " in a viewport " << viewport;
            EXPECT_NEAR(bar->maximum(), std::max(0.0, height - viewport), 1.0);
        }
    }
}

}  // namespace

namespace {

TEST(EditorLayout, ALongNoteIsLaidOutNearTheScreenOnlyUntilTheReaderGoesFurther)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += u"Line "_qs + QString::number(i) + u" with **bold** words\n"_qs;
    Shown s(text);
    const auto laidOut = [&](int n) { return s.block(n).layout()->lineCount() > 0; };
    // However long the user waits, the far end keeps its estimate.
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(laidOut(0));
    EXPECT_TRUE(laidOut(100));
    EXPECT_FALSE(laidOut(19000));
    EXPECT_FALSE(s.layout().isComplete());

    QScrollBar* bar = s.view.verticalScrollBar();
    bar->setValue(bar->maximum());
    s.view.viewport()->repaint();
    EXPECT_TRUE(pennwick::testing::waitUntil([&] { return laidOut(19999); }));
    // What was reached is where the view shows it.
    const QRect last = s.view.cursorRect(QTextCursor(s.block(19999)));
    EXPECT_TRUE(s.view.viewport()->rect().intersects(last));
}

}  // namespace

namespace {

// Lines of every kind whose look depends on the lines before them: a fence, a list, a quote.
QString farNote()
{
    QString text;
    for (int i = 0; i < 2500; ++i)
        text += u"# Part "_qs + QString::number(i) + u"\n\nSome **bold** and *soft* words\n```\ncode "_qs
            + QString::number(i) + u"\n```\n- item\n> quoted\n\n"_qs;
    return text;
}

TEST(EditorLayout, ScrolledThroughTheFarEndLetsGoOfItsLinesAndShowsThemAgainAsBefore)
{
    const QString text = farNote();
    Shown s(text);
    const auto laidOut = [&](int n) { return s.block(n).layout()->lineCount() > 0; };
    const auto formats = [&](int n) { return s.block(n).layout()->formats(); };
    const auto laidCount = [&] {
        int count = 0;
        for (QTextBlock b = s.document.begin(); b.isValid(); b = b.next())
            count += b.layout() && b.layout()->lineCount() > 0 ? 1 : 0;
        return count;
    };
    // A heading, a line in a fence, a list item near the top, away from the caret's line,
    // which the caret keeps laid out: their look, drawn.
    const int heading = 9, code = 13, item = 15;
    const auto headingBefore = formats(heading), codeBefore = formats(code), itemBefore = formats(item);
    const QRectF codeRect = *s.layout().codeRect(s.block(code));
    ASSERT_FALSE(headingBefore.isEmpty());
    ASSERT_FALSE(codeBefore.isEmpty());

    QScrollBar* bar = s.view.verticalScrollBar();
    int mostLaid = 0;
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        s.settle(2);
        mostLaid = std::max(mostLaid, laidCount());
    }
    // The top went far away: its lines are let go of while the user does nothing, and
    // what is laid out stays near the screen however far the reader went.
    EXPECT_TRUE(pennwick::testing::waitUntil([&] { return !laidOut(heading); }));
    EXPECT_TRUE(pennwick::testing::waitUntil([&] { return laidOut(s.document.blockCount() - 2); }));
    EXPECT_LT(mostLaid, s.document.blockCount() / 3);

    // Back at the top, the same looks in the same places.
    bar->setValue(0);
    s.settle();
    EXPECT_TRUE(laidOut(heading));
    EXPECT_EQ(formats(heading), headingBefore);
    EXPECT_EQ(formats(code), codeBefore);
    EXPECT_EQ(formats(item), itemBefore);
    EXPECT_EQ(*s.layout().codeRect(s.block(code)), codeRect);
    EXPECT_EQ(s.note->text(), text);

    // Typing near the far end and undoing it leaves the note as it was.
    QTextCursor c(s.block(s.document.blockCount() - 5));
    c.insertText(u"typed "_qs);
    EXPECT_NE(s.note->text(), text);
    ASSERT_TRUE(s.note->undo());
    EXPECT_EQ(s.note->text(), text);
}

}  // namespace

namespace {

// A long note in an editor never shown, so that nothing is laid out but what is asked for.
struct Unshown {
    bool started = (pennwick::testing::application<QApplication>(), true);
    QTextEdit view;
    std::unique_ptr<NoteDocument> note;
    std::unique_ptr<LiveEditor> editor;

    Unshown(const QString& text, bool fromBlocks) : note(NoteDocument::fromText(text))
    {
        view.resize(640, 600);
        note->textDocument()->setDefaultFont(editortest::bodyFont());
        editor = std::make_unique<LiveEditor>(&view, note.get(), editortest::bodyFont());
        if (fromBlocks)
            editor->layout().setNoteText([] { return QStringView(); });
    }
    QTextDocument& document() { return *note->textDocument(); }
    NoteLayout& layout() { return editor->layout(); }
    double top(int n) { return layout().blockBoundingRect(document().findBlockByNumber(n)).top(); }
    void insert(int block, int offset, const QString& text, int removed = 0)
    {
        QTextCursor c(document().findBlockByNumber(block));
        c.setPosition(c.position() + offset);
        c.setPosition(c.position() + removed, QTextCursor::KeepAnchor);
        c.insertText(text);
    }
};

TEST(EditorLayout, ALongNoteGetsTheSameHeightsWhetherEstimatedARunAtATimeOrAllAtOnce)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += (i % 7 == 0 ? u"A line long enough to wrap on the pane, and then some more words so that it does, "
                              u"number "_qs
                            : u"Line "_qs) +
                QString::number(i) + u"\n"_qs;
    Unshown lazy(text, false), walked(text, true);
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(lazy.document().blockCount(), walked.document().blockCount());
        EXPECT_EQ(lazy.layout().documentSize(), walked.layout().documentSize());
        for (int n : {0, 1, 255, 256, 700, 1500, 2222, lazy.document().blockCount() - 1})
            EXPECT_EQ(lazy.top(n), walked.top(n)) << "block " << n;
    };
    same("opened");
    const auto both = [&](auto edit) {
        edit(lazy);
        edit(walked);
    };
    // Return far down, typing, a paste of many lines across runs, a line joined to the one
    // before, and the undo of the paste.
    both([](Unshown& u) { u.insert(1800, 2, u"\n"_qs); });
    same("return");
    both([](Unshown& u) { u.insert(2900, 0, u"typed"_qs); });
    same("typing");
    QString pasted;
    for (int i = 0; i < 700; ++i)
        pasted += u"pasted "_qs + QString::number(i) + u"\n"_qs;
    both([&](Unshown& u) { u.insert(400, 0, pasted); });
    same("paste");
    both([](Unshown& u) { u.insert(2600, -1, QString(), 1); });
    same("backspace");
    ASSERT_TRUE(lazy.note->undo());
    ASSERT_TRUE(walked.note->undo());
    same("undo");

    // The caret taken far down is shown at the same scroll place.
    for (Unshown* u : {&lazy, &walked}) {
        u->view.setTextCursor(QTextCursor(u->document().findBlockByNumber(2500)));
        u->view.ensureCursorVisible();
    }
    EXPECT_EQ(lazy.view.verticalScrollBar()->value(), walked.view.verticalScrollBar()->value());
    EXPECT_GT(lazy.view.verticalScrollBar()->value(), 0);
}

}  // namespace
