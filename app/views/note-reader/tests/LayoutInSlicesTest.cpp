#include "app/views/note-reader/LayoutInSlices.h"

#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pennwick;

namespace {

// The characters laid out before the first block that is not.
int laidOutCharacters(const QTextDocument& document)
{
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        if (!block.layout() || block.layout()->lineCount() == 0)
            return block.position();
    return document.characterCount();
}

// The most characters laid out in one turn of the event loop until the whole document is.
int largestStep(QTextDocument& document)
{
    int last = laidOutCharacters(document);
    int largest = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const int now = laidOutCharacters(document);
        largest = std::max(largest, now - last);
        last = now;
    });
    beat.start(0);
    EXPECT_TRUE(pennwick::testing::waitUntil([&] { return last == document.characterCount(); }));
    return largest;
}

// Laid out again at another width, a long document is laid out a short step at a time
// (a millisecond's worth here), where the text view's own steps grow to most of it.
TEST(LayoutInSlices, ALongDocumentIsLaidOutAgainInStepsOfTheTimeGiven)
{
    pennwick::testing::application<QApplication>();
    QTextBrowser view;
    view.resize(600, 800);
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int i = 0; i < 6000; ++i) {
        cursor.insertText(QStringLiteral("Paragraph %1 of words that wrap on a narrow column.").arg(i));
        cursor.insertBlock();
    }
    view.setDocument(&document);
    LayoutInSlices slices(1, &view);
    slices.watch(&document);
    view.show();
    largestStep(document);

    view.resize(400, 800);
    EXPECT_LT(laidOutCharacters(document), document.characterCount() / 10);
    EXPECT_LT(largestStep(document), document.characterCount() / 5);
    view.setDocument(nullptr);
}

}  // namespace
