/*
 * Pins down the height that the invitation's first line reserves for different excerpt settings,
 * and the names that the invitation and the mark give to assistive technologies. Expected heights
 * are worked out from the label's own font, so they hold whatever fonts the machine has. The last
 * test draws both widgets into a picture, and only when a folder is set for it.
 */
#include "app/views/browsing-views/TodayInvitation.h"
#include "app/views/browsing-views/TodayMark.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

using namespace pennwick;

namespace todayViewsTest {

class TodayViewsTest : public ::testing::Test {
protected:
    QApplication& app = pennwick::testing::application<QApplication>();
};

TEST_F(TodayViewsTest, TheInvitationKeepsTheRoomOfTheExcerptLines)
{
    TodayInvitation list(TextSize::medium, ExcerptLines::three);
    const int line = QFontMetrics(list.startLine()->font()).lineSpacing();
    // Equal minimum and maximum fix the height: with a line spacing of 16 pixels, three excerpt
    // lines make it 48.
    EXPECT_EQ(list.startLine()->minimumHeight(), 3 * line);
    EXPECT_EQ(list.startLine()->maximumHeight(), 3 * line);

    TodayInvitation none(TextSize::medium, ExcerptLines::none);
    // With no excerpt lines, one line's height is still kept.
    EXPECT_EQ(none.startLine()->minimumHeight(), line);

    TodayInvitation board(TextSize::medium, std::nullopt);
    // Without an excerpt setting no height is reserved, but the label may not grow past one line.
    EXPECT_EQ(board.startLine()->minimumHeight(), 0);
    EXPECT_EQ(board.startLine()->maximumHeight(), line);
    EXPECT_EQ(board.accessibleName(), u"Start today’s note");
    EXPECT_EQ(board.startLine()->textFormat(), Qt::PlainText);
}

TEST_F(TodayViewsTest, TheMarkIsOneElementForAssistiveTechnologies)
{
    TodayMark mark(TextSize::large);
    EXPECT_EQ(mark.accessibleName(), u"Today’s note");
}

TEST_F(TodayViewsTest, RendersForALook)
{
    const QString out = qEnvironmentVariable("PENNWICK_SHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set PENNWICK_SHOTS to a folder to render";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The layout makes both widgets children of the window, which deletes them.
    layout->addWidget(new TodayInvitation(TextSize::medium, ExcerptLines::two));
    layout->addWidget(new TodayMark(TextSize::medium));
    window.resize(260, 110);
    window.show();
    QApplication::processEvents();
    window.grab().save(QDir(out).filePath("today.png"));
}

}  // namespace todayViewsTest
