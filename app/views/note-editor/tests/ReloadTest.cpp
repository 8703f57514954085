// A note changed by another program and reloaded while it is shown: the reader stays
// where they were in the text.

#include "app/models/note-document/tests/NoteTestSupport.h"
#include "app/views/note-editor/tests/EditorHarness.h"
#include "app/views/note-view/NoteLayout.h"
#include "testing/QtApplication.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace pennwick;
using editortest::Harness;

namespace reloadTest {

class ReloadPlace : public pennwick::testing::NoteFixture {
protected:
    void SetUp() override
    {
        pennwick::testing::application<QApplication>();
        NoteFixture::SetUp();
    }
};

QString topLine(const Harness& h) { return h.view().cursorForPosition(QPoint(0, 0)).block().text(); }

TEST_F(ReloadPlace, TheCursorAndTheViewStayWithTheTextThroughAReload)
{
    struct Case {
        const char* name;
        QByteArray above;
        QByteArray below;
    };
    const Case cases[] = {
        {"a line added above", "a new first line\n", ""},
        {"a line added below", "", "a new last line\n"},
    };
    QByteArray body;
    for (int line = 0; line < 300; ++line)
        body += "line " + QByteArray::number(line) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(inProject("n.md"), body);
        Harness h(open(QStringLiteral("n.md")));
        h.caretAfter(QStringLiteral("line 150"));
        const qsizetype caret = h.selection().location;
        QTextEdit& view = h.view();
        // Measured once through, so that the lines above stay where they are.
        dynamic_cast<NoteLayout&>(*view.document()->documentLayout()).finishLayout();
        const QTextBlock shown = view.document()->findBlockByNumber(140);
        view.verticalScrollBar()->setValue(int(view.document()->documentLayout()->blockBoundingRect(shown).top()) + 3);
        Harness::settle();
        ASSERT_EQ(topLine(h), QStringLiteral("line 140"));

        write(inProject("n.md"), c.above + body + c.below);
        ASSERT_TRUE(pennwick::testing::awaitTask(h.document->revert()).hasValue());
        Harness::settle();
        EXPECT_EQ(h.text().size(), body.size() + c.above.size() + c.below.size()) << "the new text is shown";
        EXPECT_EQ(h.selection(), (text::TextRange{caret + c.above.size(), 0}));
        EXPECT_EQ(h.text().mid(h.selection().location - 8, 8), QStringLiteral("line 150"));
        // The new text is measured as it goes; the top line stays the same meanwhile.
        EXPECT_TRUE(pennwick::testing::waitUntil([&] { return topLine(h) == QStringLiteral("line 140"); },
                                                          3000))
            << topLine(h).toStdString();
    }
}

}  // namespace reloadTest
