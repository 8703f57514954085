/*
 * Checks which privacy claim is made and how the line that displays it is drawn. The wording
 * depends on the brand's connection and, for an offline brand, on whether the process could use
 * the network, which is read from a sandbox description file. The first two tests cover that
 * decision without any widgets, by counting calls to a callback and by writing small sample files.
 * The rest show a PrivacyLine and check its plain text, colour, wrapping and symbol position, and
 * finally the wording it picks by itself from a brand.
 */
#include "kit/ui/PrivacyLine.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennwick {
namespace privacyLineTest {

using Connection = CorvaloBrand::Connection;

// The stronger claim needs both an offline brand and no network capability. An online brand
// settles the wording by itself, so the capability must not even be queried, which the count of 0
// verifies.
TEST(PrivacyWordingTest, ByConnectionAndNetworkCapability)
{
    struct Case {
        Connection connection;
        bool capability;
        QString text, symbol;
        int asked;
    };
    const Case cases[] = {
        {Connection::online, false, "No data collected", "hand.raised", 0},
        {Connection::online, true, "No data collected", "hand.raised", 0},
        {Connection::offline, true, "No data collected", "hand.raised", 1},
        {Connection::offline, false, "No internet, no data collected", "network.slash", 1},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const CorvaloBrand brand{"B", Qt::red, c.connection, {}, {}};
        const PrivacyWording wording = privacyWording(brand, [&] {
            ++asked;
            return c.capability;
        });
        EXPECT_EQ(wording.text, c.text);
        EXPECT_EQ(wording.symbol, c.symbol);
        EXPECT_EQ(asked, c.asked);
    }
}

// A file that does not exist means no sandbox, so the network counts as available. Once the file
// exists, only an entry that is exactly "network" in the shared list of the [Context] section
// grants it.
TEST(NetworkCapability, FromTheSandboxDescription)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
        bool expected;
    };
    // Entries are separated by semicolons and may have spaces around them. The same key in another
    // section does not count, nor does a longer word such as "networking".
    const Case cases[] = {
        {"none", nullptr, true},
        {"shared", "[Application]\nname=x\n\n[Context]\nshared=network;ipc;\nsockets=x11;\n", true},
        {"spaced", "[Context]\nshared = ipc ; network\n", true},
        {"ipc-only", "[Context]\nshared=ipc;\n", false},
        {"no-shared", "[Context]\nsockets=wayland;\n", false},
        {"other-section", "[Instance]\nshared=network;\n[Context]\nfilesystems=home;\n", false},
        {"netwrk", "[Context]\nshared=networking;\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // A null pointer leaves the file uncreated, while an empty string creates an empty file,
        // and the two expect opposite answers.
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file closes, and its buffer is written out, when it goes out of scope at the end
            // of this block, before the path is read.
            file.write(c.content);
        }
        EXPECT_EQ(networkCapabilityFromSandboxInfo(path), c.expected) << c.name;
    }
    // Present but unreadable as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("a-folder"));
    // Unlike a path that does not exist, one that exists but cannot be read as a file yields
    // false.
    EXPECT_FALSE(networkCapabilityFromSandboxInfo(dir.filePath("a-folder")));
}

TEST(PrivacyLineView, ShowsItsTextAsWrittenInThePrivacyGreen)
{
    testing::kitTestApp();
    // The markup is there to show that tags appear literally instead of being rendered.
    PrivacyLine line("<i>No internet</i>, no data collected", "network.slash");
    EXPECT_EQ(line.text(), QString("<i>No internet</i>, no data collected"));
    EXPECT_EQ(line.symbolName(), QString("network.slash"));
    auto* label = line.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), PrivacyGreen::color(ColorScheme::light));
    // Changing the palette of the line must recolour its label at once, with no event processing
    // in between.
    line.setPalette(kitPalette(ColorScheme::dark));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), PrivacyGreen::color(ColorScheme::dark));
}

TEST(PrivacyLineView, ANarrowLineWrapsAndKeepsItsSymbolOnTheFirstLine)
{
    testing::kitTestApp();
    PrivacyLine line("No internet, no data collected", "network.slash");
    line.setAttribute(Qt::WA_DontShowOnScreen);
    line.resize(line.sizeHint());
    line.show();
    const int oneLine = line.height();
    const int narrow = 100;
    // Without this, heightForWidth() could return -1 and the comparison below would fail for an
    // unclear reason.
    ASSERT_TRUE(line.hasHeightForWidth());
    const int wrapped = line.heightForWidth(narrow);
    EXPECT_GT(wrapped, oneLine);
    line.resize(narrow, wrapped);
    QCoreApplication::processEvents();
    auto* label = line.findChild<QLabel*>();
    const auto* symbol = testing::findWidget<SymbolView>(&line);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->width(), 20);
    // Sharing the label's top and being exactly one text line tall keeps the symbol beside the
    // first line, however many lines follow.
    EXPECT_EQ(symbol->y(), label->y());
    EXPECT_EQ(symbol->height(), label->fontMetrics().height());
    // right() is the last pixel inside the symbol, hence the extra 1. A symbol 20 wide at x = 0
    // ends at 19, and the label then starts at 28.
    EXPECT_EQ(label->x() - symbol->geometry().right() - 1, 8);
}

TEST(PrivacyLineView, CentredInAColumnItShowsEveryLineOfItsText)
{
    testing::kitTestApp();
    // A column centres the line at the width it asks for, and gives it the height its
    // text needs at the column's width: the two must agree, or a wrapped line is cut.
    struct Case {
        const char* text;
        int columnWidth;
        bool wraps;
    };
    for (const Case& c : {Case{"No internet, no data collected", 400, false}, Case{"No data collected", 400, false},
                          Case{"No internet, no data collected", 120, true}}) {
        QWidget column;
        column.setAttribute(Qt::WA_DontShowOnScreen);
        auto* stack = new QVBoxLayout(&column);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* line = new PrivacyLine(c.text, "network.slash", &column);
        // An aligned widget gets the width it asks for rather than the whole column.
        stack->addWidget(line, 0, Qt::AlignHCenter);
        // The stretch takes the spare height of the column. Otherwise the line could be given more
        // than it needs, which would hide a cut text.
        stack->addStretch(1);
        column.resize(c.columnWidth, 300);
        column.show();
        QCoreApplication::processEvents();
        auto* label = line->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        // Uses the width the label really received, not the one it asked for.
        const int needed = label->heightForWidth(label->width());
        EXPECT_GE(label->height(), needed) << c.text << " at " << c.columnWidth;
        EXPECT_LE(line->geometry().right(), column.width() - 1);
        // The limits leave room for rounding. With a line spacing of 16, wrapped text must need
        // more than 24 and a single line less than 32.
        const int oneLine = label->fontMetrics().lineSpacing();
        if (c.wraps)
            EXPECT_GT(needed, oneLine * 3 / 2) << c.text;
        else
            EXPECT_LT(needed, oneLine * 2) << c.text << " fits on one line";
    }
}

// Builds the line from a brand alone, so the capability comes from the real environment. Inside a
// sandbox the answer would depend on its permissions, hence the skip.
TEST(PrivacyLineView, FromTheApplicationBrandOutsideASandbox)
{
    testing::kitTestApp();
    // This process runs with network, so an offline brand claims only that no data is collected.
    if (QFile::exists("/.flatpak-info"))
        GTEST_SKIP() << "running inside a Flatpak sandbox";
    const CorvaloBrand brand{"Pennwick", Qt::red, Connection::offline, {}, {}};
    PrivacyLine line(brand);
    EXPECT_EQ(line.text(), QString("No data collected"));
    EXPECT_EQ(line.symbolName(), QString("hand.raised"));
}

} // namespace privacyLineTest
} // namespace pennwick
