// Clicks on task boxes and pictures, and Ctrl-clicks on links, as mouse events offscreen.

#include "app/views/note-editor/tests/EditorHarness.h"
#include "app/views/note-view/EditorPictures.h"
#include "app/views/note-view/NoteLayout.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"

#include <QDesktopServices>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;

namespace clicksTest {

// Long enough to scroll, with a task line far down.
QString longNote()
{
    // The lines after the tasks leave room to scroll a task line up near the top of the view.
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Line %1 of the note\n").arg(i);
    text += QStringLiteral("- [ ] water the plants\n- [X] buy bread\n");
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("More %1\n").arg(i);
    return text;
}

// The rectangle follows the current layout and scroll position, so the point is worked out anew
// for each click. `at(0)` throws when there is no box, since the failed expectation alone would
// not stop the test.
QPoint boxPoint(Harness& h, qsizetype lineStart)
{
    NoteLayout& layout = h.editor->live()->layout();
    const auto boxes = layout.boxes(h.view().document()->findBlock(int(lineStart)));
    EXPECT_EQ(boxes.size(), 1u);
    return h.onScreen(boxes.at(0).characters.center());
}

TEST(TaskBoxClicks, AClickTicksTheBoxAndNothingMoves)
{
    Harness h(longNote());
    h.select(3);
    const qsizetype open = h.text().indexOf(u"- [ ] water");
    h.view().ensureCursorVisible();
    // The line's top is used as a scroll value next, so all lines above it must have been laid out
    // first.
    h.editor->live()->layout().finishLayout();
    const QRectF line = h.editor->live()->layout().blockBoundingRect(h.view().document()->findBlock(int(open)));
    h.view().verticalScrollBar()->setValue(int(line.top()) - 100);
    Harness::settle();
    const int scrolled = h.view().verticalScrollBar()->value();
    // At scroll position 0 the later checks that the note does not jump would prove little.
    ASSERT_GT(scrolled, 0);

    h.click(boxPoint(h, open));
    EXPECT_TRUE(h.text().contains(u"- [x] water the plants")) << h.text().mid(open, 30).toStdString();
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Check Task"));
    EXPECT_EQ(h.selection(), (text::TextRange {3, 0})) << "the cursor stays where it was";
    EXPECT_EQ(h.view().verticalScrollBar()->value(), scrolled) << "the note does not jump";

    // A capital X counts as ticked too, so this click clears the box.
    const qsizetype done = h.text().indexOf(u"- [X] buy");
    h.click(boxPoint(h, done));
    EXPECT_TRUE(h.text().contains(u"- [ ] buy bread"));
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Uncheck Task"));
    EXPECT_EQ(h.view().verticalScrollBar()->value(), scrolled);

    // Undo brings back the capital X that was typed, not the small x that ticking writes.
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(h.text().contains(u"- [X] buy bread"));
}

TEST(PictureClicks, AClickOnAPicturePutsTheCursorAtTheEndOfItsLine)
{
    editortest::FakeDecoder decoder;
    const QString text = QStringLiteral("Above\n![A picture](Attachments/Picture.png)\nBelow");
    Harness h(text, {}, EditorProject {std::make_shared<NoteImages>(), decoder.decoder()});
    for (int i = 0; i < 5; ++i) {
        Harness::settle();
        h.editor->live()->pictures()->settle();
    }
    Harness::settle();
    const QTextBlock line = h.view().document()->findBlock(int(text.indexOf(u"![A")));
    const auto picture = h.editor->live()->layout().pictureRect(line);
    // The picture's rectangle is the click target below, so the test stops here if the layout has
    // none yet.
    ASSERT_TRUE(picture.has_value());
    // Starting from 0 means the expected position can only come from the click. The picture line
    // starts at 6 and is 37 characters long, so its end is 43, just before the line break.
    h.select(0);
    h.click(h.onScreen(picture->center()));
    EXPECT_EQ(h.selection(), (text::TextRange {text.indexOf(u"\nBelow"), 0}));
}

// Stands in for the desktop and records what it is asked to open. `QDesktopServices` calls the
// handler by its slot name, which is why this needs `Q_OBJECT` and the moc include at the end.
struct Opened : QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(LinkClicks, CtrlClickFollowsTheLinkUnderThePointer)
{
    const QString text = QStringLiteral("See [the plan](Plan.md), [the site](https://example.com/a), "
                                        "[a file](file:///etc/hosts) and [[Trip]].");
    std::vector<QUrl> asked;
    LinkOpening answer = LinkOpening::ignored();
    EditorInputs inputs;
    // `answer` is captured by reference, so setting it before a click decides what the view is
    // told for that click. Both captured variables are declared before the harness and so outlive
    // it.
    inputs.follow = [&](const QUrl& url) {
        asked.push_back(url);
        return answer;
    };
    Harness h(text, std::move(inputs));
    Opened opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    // The file scheme is handled as well, so that a file link reaching the desktop would show up
    // in `opened`.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    AppLog::RecordingSink log;

    const auto pointAt = [&](const char16_t* words) {
        QTextCursor c(h.view().document());
        // Two characters into the words puts the point inside the link's text: "the plan" starts
        // at 5, so the click lands at 7, clear of the brackets.
        c.setPosition(int(text.indexOf(QStringView(words))) + 2);
        return h.view().cursorRect(c).center();
    };

    // A plain click only places the cursor.
    h.click(pointAt(u"the plan"));
    EXPECT_TRUE(asked.empty());

    answer = LinkOpening::note(testpaths::note("Notes/Plan.md"));
    h.click(pointAt(u"the plan"), Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back(), QUrl(QStringLiteral("Plan.md")));

    answer = LinkOpening::outside();
    h.click(pointAt(u"the site"), Qt::ControlModifier);
    EXPECT_EQ(asked.back(), QUrl(QStringLiteral("https://example.com/a")));
    // Exactly one URL also shows that the earlier click, answered with a note, sent nothing to the
    // desktop.
    EXPECT_EQ(opened.urls, std::vector {QUrl(QStringLiteral("https://example.com/a"))});

    // Only web and mail links go to the desktop, whatever the answer says.
    h.click(pointAt(u"a file"), Qt::ControlModifier);
    EXPECT_EQ(asked.back(), QUrl(QStringLiteral("file:///etc/hosts")));
    // The count is still 1: the view asked about the file link, was told it leads outside, and did
    // not open it.
    EXPECT_EQ(opened.urls.size(), 1u);

    answer = LinkOpening::unavailable();
    h.click(pointAt(u"Trip"), Qt::ControlModifier);
    // A wiki link holds just a name, and the view asks for it as a path with the .md ending.
    EXPECT_EQ(asked.back().path(), QStringLiteral("Trip.md")) << asked.back().toString().toStdString();

    // Each Ctrl-click logs the kind of answer without the URL. The file link logs "outside"
    // although nothing was opened, and the plain click logs nothing.
    EXPECT_EQ(
        log.messages(AppLog::Category::app),
        (std::vector<QString> {QStringLiteral("editor link: note"), QStringLiteral("editor link: outside"),
                               QStringLiteral("editor link: outside"), QStringLiteral("editor link: unavailable")}));
    // URL handlers belong to the whole process, so they are removed before `opened` is destroyed
    // and other tests run.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

}  // namespace clicksTest

#include "ClicksTest.moc"
