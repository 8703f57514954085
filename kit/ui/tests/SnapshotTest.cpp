/*
 * Covers snapshot mode from the command line to the window on screen. Arguments are recognised by
 * their prefix and looked up by key, settings come from a separate file that starts empty, and
 * small pure functions choose the screen, origin, corner radius and title. The window tests then
 * show content at twice its size and check that clicks and keys do not reach it. The captured
 * arguments and the current window are process-wide state, so the tests that set them also reset
 * the arguments or close the last window.
 */
#include "kit/ui/Snapshot.h"
#include "kit/ui/SnapshotWindow.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennwick {
namespace snapshotTest {

namespace snap = CorvaloSnapshot;

// The prefix has to stand at the very start of an argument, but that argument may come anywhere
// after the program path, and the bare prefix is enough.
TEST(SnapshotArguments, IsActiveOnlyForTheDoubleHyphenPrefix)
{
    struct Case {
        QStringList arguments;
        bool active;
    };
    const Case cases[] = {
        {{"/usr/bin/app"}, false},
        {{"/usr/bin/app", "--snapshot-main"}, true},
        {{"/usr/bin/app", "--verbose", "x", "--snapshot-"}, true},
        {{"/usr/bin/app", "-snapshot-main"}, false},
        {{"/usr/bin/app", "--no--snapshot-main"}, false},
        {{"/usr/bin/app", "x--snapshot-main"}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snap::isActive(c.arguments), c.active) << c.arguments.join(' ').toStdString();
}

// A value is simply the argument after the first match, even when it looks like a key itself.
// "--snapshot-layout" therefore yields its own repetition and not "board", and a key in last place
// has no value.
TEST(SnapshotArguments, ValueFollowsTheFirstOccurrenceOfItsKey)
{
    const QStringList args{"/usr/bin/app", "--snapshot-note", "--snapshot-layout", "--snapshot-layout", "board",
                           "--snapshot-file"};
    struct Case {
        const char* key;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"--snapshot-note", QString("--snapshot-layout")},
        {"--snapshot-layout", QString("--snapshot-layout")},
        {"--snapshot-file", std::nullopt},
        {"--snapshot-missing", std::nullopt},
        {"/usr/bin/app", QString("--snapshot-note")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snap::value(args, QString::fromLatin1(c.key)), c.value) << c.key;
    // Presence is separate from having a value: this key comes last, so it is found here although
    // its value is empty. Only whole arguments match, which is why the bare "--snapshot" is not
    // found.
    EXPECT_TRUE(snap::has(args, u"--snapshot-file"));
    EXPECT_TRUE(snap::has(args, u"/usr/bin/app"));
    EXPECT_FALSE(snap::has(args, u"--snapshot"));
}

TEST(SnapshotArguments, CapturedFromMain)
{
    const char* argv[] = {"/usr/bin/app", "--snapshot-main", "--snapshot-note", "Plan", nullptr};
    // The count of 4 leaves out the terminating null pointer.
    snap::captureArguments(4, argv);
    EXPECT_TRUE(snap::isActive());
    EXPECT_EQ(snap::value(u"--snapshot-note"), std::optional<QString>("Plan"));
    // The captured arguments outlive this test, so they are replaced with a list that is not
    // active.
    snap::setArguments({"/usr/bin/app"});
    EXPECT_FALSE(snap::isActive());
}

TEST(SnapshotDefaults, StartsEmptyOnEveryCallAndLeavesTheUsersFileAlone)
{
    testing::kitTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The user's file lies in the same directory as the snapshot file, so clearing the wrong one
    // would show up at the end.
    const QString usersFile = dir.filePath(QCoreApplication::applicationName() + ".conf");
    {
        // Scoped so that the destructor writes the value to disk before the snapshot settings are
        // opened.
        QSettings user(usersFile, QSettings::IniFormat);
        user.setValue("lastFolderBookmark", "keep me");
    }
    {
        auto first = snap::defaults("app.corvalo.pennwick.snapshot", dir.path());
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->allKeys().isEmpty());
        first->setValue("pennWick.noteSort", "{}");
        // Puts the value on disk, so the second call really has something to clear.
        first->sync();
    }
    auto second = snap::defaults("app.corvalo.pennwick.snapshot", dir.path());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->allKeys().isEmpty());
    EXPECT_EQ(QDir(dir.path()).absoluteFilePath("app.corvalo.pennwick.snapshot.conf"), second->fileName());
    // Opened afresh, so the value is read back after both snapshot calls.
    QSettings user(usersFile, QSettings::IniFormat);
    EXPECT_EQ(user.value("lastFolderBookmark").toString(), QString("keep me"));
}

// The application's own name is refused along with empty, dotted and path-like ones, because it
// would lead to the user's settings file. A refusal returns null and leaves nothing in the
// directory listing.
TEST(SnapshotDefaults, RefusesNamesThatReachOtherFiles)
{
    testing::kitTestApp();
    QTemporaryDir dir;
    for (const QString& name : {QString(), QString(".hidden"), QString("../escape"), QString("a/b"),
                                QCoreApplication::applicationName()})
        EXPECT_EQ(snap::defaults(name, dir.path()), nullptr) << name.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The screen with the highest scale wins, and the first one on a tie, so {1, 2, 1.5, 2} gives
// index 1. No screens give no index.
TEST(SnapshotPlacement, SharpestScreenAndCentre)
{
    EXPECT_EQ(snap::sharpestScreen({}), std::nullopt);
    EXPECT_EQ(snap::sharpestScreen({1, 2}), std::optional<qsizetype>(1));
    EXPECT_EQ(snap::sharpestScreen({2, 2}), std::optional<qsizetype>(0));
    EXPECT_EQ(snap::sharpestScreen({1, 2, 1.5, 2}), std::optional<qsizetype>(1));
    // Half the spare room is added to the origin of the area: (1000 - 601) / 2 = 199.5 across and
    // 25 + (800 - 400) / 2 = 225 down. The half is kept, not rounded.
    EXPECT_EQ(snap::centredOrigin(QRectF(0, 25, 1000, 800), QSizeF(601, 400)), QPointF(199.5, 225));
    EXPECT_EQ(snap::cornerRadius(snap::Surface::welcome), 26);
    EXPECT_EQ(snap::cornerRadius(snap::Surface::menu), 16);
    EXPECT_EQ(snap::windowTitle({"Pennwick", Qt::red, CorvaloBrand::Connection::offline, {}, {}}),
              QString("Pennwick Snapshot"));
}

TEST(SnapshotWindow, TwiceTheSizeAndDeafToClicksAndKeys)
{
    testing::kitTestApp();
    auto* content = new QWidget;
    content->setFixedSize(300, 200);
    auto* button = new QPushButton("Press", content);
    button->setGeometry(10, 10, 120, 30);
    auto* field = new QLineEdit(content);
    field->setGeometry(10, 60, 200, 30);
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });

    const CorvaloBrand brand{"Pennwick", Qt::red, CorvaloBrand::Connection::offline, {}, {}};
    // The content is handed over without a parent, and the window found here is also the one
    // currentWindow() reports.
    KeyableWindow* window = snap::show(content, brand, snap::Surface::menu);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(snap::currentWindow(), window);
    EXPECT_EQ(window->size(), QSize(600, 400));
    EXPECT_EQ(window->windowTitle(), QString("Pennwick Snapshot"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QWindow* handle = window->windowHandle();
    // Window coordinates are twice the content's, so this aims at (60, 25), inside the button that
    // spans 10 to 130 across and 10 to 40 down.
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(2 * 60, 2 * 25));
    // Gives the field focus, so it stays empty because the keys are dropped and not because they
    // had no target.
    field->setFocus();
    for (Qt::Key key : {Qt::Key_T, Qt::Key_Y, Qt::Key_P})
        QTest::keyClick(handle, key);
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(field->text().isEmpty());

    // The same click reaches the button once the window stops filtering.
    handle->removeEventFilter(window);
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(2 * 60, 2 * 25));
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 1);

    // A later snapshot replaces the current one.
    auto* other = new QWidget;
    other->setFixedSize(50, 40);
    KeyableWindow* second = snap::show(other, brand, snap::Surface::welcome);
    EXPECT_EQ(snap::currentWindow(), second);
    EXPECT_EQ(second->size(), QSize(100, 80));
    second->close();
    // Ordinary event processing does not carry out deleteLater() requests, so pending ones are run
    // here before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The decision depends on the event type alone, so it can be checked without a window or an
// application. Moves, enter and leave, painting and exposure must pass, as the window still has to
// draw itself.
TEST(SnapshotWindow, DropsExactlyThePressingKindsOfInput)
{
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::KeyPress, QEvent::KeyRelease, QEvent::Wheel})
        EXPECT_TRUE(KeyableWindow::dropsEvent(type)) << int(type);
    for (auto type : {QEvent::MouseMove, QEvent::Enter, QEvent::Leave, QEvent::Paint, QEvent::Expose})
        EXPECT_FALSE(KeyableWindow::dropsEvent(type)) << int(type);
}

} // namespace snapshotTest
} // namespace pennwick
