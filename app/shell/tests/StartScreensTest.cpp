/*
 * Tests which screen the main window shows as a project opens, fails, reopens or closes, and what
 * those screens say. The greeting and the failure screen are first checked alone, then MainView is
 * driven through the model and asked for its current screen. ShownView serves the tests that need
 * a visible window: it lays the view out without putting it on a display and can open a temporary
 * folder as a launch would. Opening runs as a task, so those tests wait for a condition, and they
 * also check that screens not needed were not built. The last tests cover the alert for failed
 * writes and the notebook's toolbar.
 */
#include "app/shell/MainView.h"
#include "app/shell/Notebook.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/NoProjectView.h"
#include "app/shell/ProjectFailureView.h"
#include "app/shell/tests/ShellHarness.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "kit/ui/FirstPaint.h"
#include "kit/ui/PrivacyLine.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <atomic>
#include <cerrno>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace pennwick;
using namespace pennwick::testing;

namespace startScreensTest {

TEST(StartScreens, TheGreetingSaysWhatPennwickIsAndReturnChoosesAFolder)
{
    WindowFixture f;
    NoProjectView view(*f.model);
    EXPECT_EQ(view.title()->text(), QStringLiteral("Your notes, in your folder"));
    EXPECT_EQ(view.text()->text(),
              QStringLiteral("Every note is a plain Markdown file that any app can open, today and in ten years."));
    EXPECT_EQ(view.choose()->text(), QStringLiteral("Choose a Notes Folder…"));
    // Being the default button is what lets Return press it.
    EXPECT_TRUE(view.choose()->isDefault());
    EXPECT_GE(view.minimumWidth(), 720);
    EXPECT_GE(view.minimumHeight(), 480);

    // Counts change signals, not clicks: the second click finds the model already choosing, so the
    // count must stay at 1.
    int told = 0;
    QObject::connect(f.model.get(), &AppModel::choosingFolderChanged, [&] { ++told; });
    view.choose()->click();
    view.choose()->click();
    EXPECT_TRUE(f.model->isChoosingFolder());
    EXPECT_EQ(told, 1);
}

TEST(StartScreens, TheChoiceOfAFolderIsFilledWithTheAccentColour)
{
    WindowFixture f;
    NoProjectView greeting(*f.model);
    ProjectFailureView failure(*f.model);
    for (QPushButton* button : {greeting.choose(), failure.choose()}) {
        SCOPED_TRACE(button->text().toStdString());
        // The button was not laid out by a shown window, so it needs a size before it can be
        // drawn.
        button->resize(button->sizeHint());
        // The picture is in device pixels. The point probed below is therefore scaled by the
        // device pixel ratio, while the drawn height is already in those pixels.
        const QImage drawn = button->grab().toImage();
        // Beside the label, inside the capsule's round end.
        const QColor fill = drawn.pixelColor(QPoint(10, drawn.height() / 2) * drawn.devicePixelRatio());
        EXPECT_EQ(fill.rgb(), button->palette().color(QPalette::Highlight).rgb());
    }
}

TEST(StartScreens, ThePrivacyLineClaimsNoMoreThanTheProgramKeepsAndShowsAllOfIt)
{
    // Inside the sandbox the test is skipped, since the text it expects is the one for a run
    // outside it.
    if (QFile::exists(QStringLiteral("/.flatpak-info")))
        GTEST_SKIP() << "running inside a Flatpak sandbox";
    WindowFixture f;
    NoProjectView view(*f.model);
    // The update check reaches the network, so the line says only that no data is collected.
    EXPECT_EQ(view.privacy()->text(), QStringLiteral("No data collected"));
    EXPECT_EQ(view.privacy()->symbolName(), QStringLiteral("hand.raised"));

    // Lets show() run the real layout, which the measurements below depend on, without a window
    // appearing.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    // The larger size is the one the program's snapshots use; the smaller is the view's minimum,
    // where texts are likeliest to be cut off.
    for (const QSize size : {QSize(1024, 720), QSize(720, 480)}) {
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
        // The texts wrap at the column's full width, so the title keeps to one line.
        EXPECT_EQ(view.title()->width(), 400);
        // Less than two line spacings leaves room for a single line, whatever font the machine
        // has.
        EXPECT_LT(view.title()->height(), 2 * view.title()->fontMetrics().lineSpacing());
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            // A wrapped label given less than its height for this width would lose its last lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            // Labels may sit in nested containers, so their corners are brought into the view's
            // coordinates before the comparison.
            const QRect shown(label->mapTo(&view, QPoint(0, 0)), label->size());
            EXPECT_TRUE(view.rect().contains(shown)) << label->text().toStdString();
        }
        // With the variable set, the run also saves what it drew, as no-project-1024.png and
        // no-project-720.png. Unset, nothing is written.
        const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
        if (!dir.isEmpty())
            view.grab().save(QStringLiteral("%1/no-project-%2.png").arg(dir).arg(size.width()));
    }
}

TEST(StartScreens, TheFailureScreenNamesTheFolderAndWhy)
{
    struct Case {
        // No name and an empty name differ: the first gives “The folder didn’t open”, the second
        // keeps the quotes with nothing between them.
        std::optional<QString> name;
        LibraryFailure failure;
        const char* title;
        const char* description;
    };
    // The name with tags and %1 shows that a folder's name is put in as it stands, neither
    // rendered as markup nor taken for a placeholder.
    const std::vector<Case> cases = {
        {QStringLiteral("Notes"), LibraryFailure::accessLost, "“Notes” didn’t open",
         "Pennwick can no longer open this folder. Choose it again to give access back."},
        {std::nullopt, LibraryFailure::missing, "The folder didn’t open",
         "The folder was moved, renamed or deleted. Choose it again where it is now."},
        {QString(), LibraryFailure::unreadable, "“” didn’t open",
         "This folder can’t be read. Check its permissions in the file manager, then choose it again."},
        {QStringLiteral("<b>%1</b>"), LibraryFailure::missing, "“<b>%1</b>” didn’t open",
         "The folder was moved, renamed or deleted. Choose it again where it is now."},
    };
    WindowFixture f;
    // One view presents the cases in turn, so a title or description left over from the case
    // before would be caught.
    ProjectFailureView view(*f.model);
    EXPECT_EQ(view.choose()->text(), QStringLiteral("Choose Folder…"));
    EXPECT_FALSE(view.choose()->isDefault());
    for (const auto& c : cases) {
        view.present(c.name, c.failure);
        EXPECT_EQ(view.title()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(view.title()->textFormat(), Qt::PlainText);
        EXPECT_EQ(view.description()->text(), QString::fromUtf8(c.description));
    }
    view.choose()->click();
    EXPECT_TRUE(f.model->isChoosingFolder());

    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(720, 480);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.description()->width(), 440);
    // Measured on the text of the last case, which must fit wrapped at its fixed width even in the
    // smallest window.
    EXPECT_GE(view.description()->height(), view.description()->heightForWidth(440));
}

TEST(MainView, ShowsTheScreenOfTheProjectsState)
{
    WindowFixture f;
    MainView view(*f.model, {});
    // With no restoring to wait for, a closed project leads straight to the greeting.
    view.setRestoring(false);
    EXPECT_EQ(view.currentScreen(), view.noProject());

    f.model->project().setState(ProjectState::reopening());
    EXPECT_EQ(view.currentScreen(), view.waiting());
    EXPECT_GE(view.waiting()->minimumWidth(), 720);

    // The failure is reported from inside an opening task because failOpening takes that task's
    // cancel token.
    finish(f.model->startOpening([&](CancelToken cancel) {
        return f.model->failOpening(QStringLiteral("Gone"), LibraryFailure::missing, cancel);
    }));
    EXPECT_EQ(view.currentScreen(), view.failure());
    EXPECT_EQ(view.failure()->title()->text(), QStringLiteral("“Gone” didn’t open"));

    // Opening a project after a failure must replace the failure screen, not stay behind it.
    f.openProject({{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("text"), 1}});
    EXPECT_EQ(view.currentScreen(), view.notebook());
}

// A shown view over the fixture's model, drawn nowhere.
struct ShownView {
    // The model is held by reference and must outlive this object. Members are destroyed in
    // reverse order, so the view goes before the temporary folder is deleted under it.
    explicit ShownView(AppModel& model, bool restoring = false) : model(model), view(model, {})
    {
        view.setRestoring(restoring);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1024, 720);
    }
    // Not every screen is a QObject of its own class, so not every one can be found by name.
    template <typename Screen> bool made() const
    {
        // Searches the whole tree below the view, shown or hidden, so this tells whether a screen
        // was built, not whether it can be seen.
        const QList<QWidget*> widgets = view.findChildren<QWidget*>();
        return std::any_of(widgets.begin(), widgets.end(), [](QWidget* w) { return dynamic_cast<Screen*>(w); });
    }
    // As the program does with a folder named on its command line: an empty folder here.
    void openFolderAtLaunch()
    {
        // A failed ASSERT leaves just this helper and the calling test runs on, which is why the
        // folder is checked before the opening starts.
        ASSERT_TRUE(folder.isValid());
        view.awaitOpening(model.chooseFolder(folder.path()));
    }
    AppModel& model;
    QTemporaryDir folder;
    MainView view;
};

TEST(MainView, ALaunchIntoAFolderMakesNoGreetingUntilTheProjectGoes)
{
    WindowFixture f;
    ShownView shown(*f.model);
    // The opening is handed over before the first show; otherwise the view would have no folder to
    // wait for and could begin with the greeting.
    shown.openFolderAtLaunch();
    shown.view.show();
    // While the folder opens the view is an empty space, as when the last folder reopens.
    EXPECT_EQ(shown.view.currentScreen(), shown.view.waiting());
    // Waits for both conditions in this order: the notebook is asked for only once one is known to
    // exist.
    ASSERT_TRUE(waitUntil([&] { return shown.made<Notebook>() && shown.view.currentScreen() == shown.view.notebook(); }));
    EXPECT_FALSE(shown.made<NoProjectView>());
    EXPECT_FALSE(shown.made<ProjectFailureView>());

    // The greeting is made when it is first needed, whole.
    f.model->project().setState(ProjectState::closed());
    // Asserted without waiting, as the view answers the change of state at once.
    ASSERT_TRUE(shown.made<NoProjectView>());
    EXPECT_EQ(shown.view.currentScreen(), shown.view.noProject());
    EXPECT_TRUE(shown.view.noProject()->isVisible());
    EXPECT_TRUE(shown.view.noProject()->choose()->isVisible());
    // The line gets its height from a later layout pass, so this one is waited for.
    EXPECT_TRUE(waitUntil([&] { return shown.view.noProject()->privacy()->height() > 0; }));
    if (!QFile::exists(QStringLiteral("/.flatpak-info"))) {
        EXPECT_EQ(shown.view.noProject()->privacy()->text(), QStringLiteral("No data collected"));
    }
}

TEST(MainView, WorkAfterTheFirstPictureOfContentWaitsForTheFolderOpeningAtLaunch)
{
    WindowFixture f;
    ShownView shown(*f.model);
    shown.openFolderAtLaunch();
    // Collects the callbacks in the order they ran: a null for the first paint of whatever is
    // there, then the screen shown when content was painted.
    std::vector<QWidget*> painted;
    FirstPaint::after(&shown.view, [&] { painted.push_back(nullptr); });
    FirstPaint::afterShowing(&shown.view, [&] { return shown.view.showsContent(); },
                             [&] { painted.push_back(shown.view.currentScreen()); });
    shown.view.show();
    EXPECT_FALSE(shown.view.showsContent());
    ASSERT_TRUE(waitUntil([&] { return painted.size() == 2; }));
    // The notebook as last entry proves that the second callback did not run for the empty waiting
    // space.
    EXPECT_EQ(painted.back(), shown.view.notebook());
}

TEST(MainView, AFolderThatFailsToOpenAtLaunchShowsItsFailureNotTheGreeting)
{
    WindowFixture f;
    ShownView shown(*f.model);
    // Nothing creates this folder, so the opening ends in failure by the ordinary route, without
    // an injected fault.
    shown.view.awaitOpening(f.model->chooseFolder(QDir::temp().filePath(QStringLiteral("pennwick-no-such-folder"))));
    shown.view.show();
    ASSERT_TRUE(waitUntil([&] { return shown.made<ProjectFailureView>(); }));
    EXPECT_EQ(shown.view.currentScreen(), shown.view.failure());
    EXPECT_FALSE(shown.made<NoProjectView>());
    // The notebook may have been made while the folder was on its way; it is not shown.
    const QList<Notebook*> notebooks = shown.view.findChildren<Notebook*>();
    EXPECT_TRUE(std::none_of(notebooks.begin(), notebooks.end(), [](Notebook* n) { return n->isVisible(); }));
}

TEST(MainView, TheNotebookIsMadeWhileTheFolderOfTheLaunchIsOnItsWayAndShownOnceItOpens)
{
    WindowFixture f;
    ShownView shown(*f.model);
    // Holds the opening at a known point. Without it the folder might open before the test could
    // see the notebook built but still hidden.
    Gate opened;
    shown.view.awaitOpening(AsyncTask::start([&](CancelToken) -> QCoro::Task<void> {
        co_await opened.wait();
        // Waiting for the inner task's end keeps the outer one running until the folder is open,
        // and the outer one is what the view awaits.
        co_await f.model->chooseFolder(shown.folder.path())->ended();
    }));
    shown.view.show();
    ASSERT_TRUE(waitUntil([&] { return shown.made<Notebook>(); }));
    EXPECT_EQ(shown.view.currentScreen(), shown.view.waiting());
    EXPECT_FALSE(shown.view.showsContent());

    opened.open();
    ASSERT_TRUE(waitUntil([&] { return shown.view.currentScreen() == shown.view.notebook(); }));
    EXPECT_TRUE(shown.view.notebook()->toolbar()->isVisible());
    // The notebook takes exactly the waiting screen's place, so nothing shifts when the two are
    // exchanged.
    EXPECT_EQ(shown.view.notebook()->geometry(), shown.view.waiting()->geometry());
    EXPECT_FALSE(shown.made<NoProjectView>());
}

// Tests run as root, whom no mode stops: the listing's refusal is made by a fault, the
// change of mode that tells it is real.
TEST(MainView, AnOpenProjectWhoseFolderCanNoLongerBeReadShowsItsFailureUntilItCan)
{
    WindowFixture f;
    ShownView shown(*f.model);
    shown.openFolderAtLaunch();
    shown.view.show();
    ASSERT_TRUE(waitUntil([&] { return shown.view.currentScreen() == shown.view.notebook(); }));
    // The fault hook belongs to the concrete folder class, so the project's port is cast to it;
    // another kind of port would give null and stop the test.
    auto folder = std::dynamic_pointer_cast<ProjectFolder>(f.model->project().port());
    ASSERT_TRUE(folder);
    // Atomic, so the fault callback may read it from another thread while the test changes it.
    std::atomic<bool> refused = true;
    folder->setFileFaults([&](FileStep step, const RootedPath& path) {
        // Refuses listing the project's own folder and nothing else; 0 lets the step go ahead.
        return refused && step == FileStep::list && path.description().isEmpty() ? EACCES : 0;
    });
    // Kept to be put back later, both for the recovery and so that the temporary folder can be
    // removed.
    const QFile::Permissions before = QFile::permissions(shown.folder.path());
    ASSERT_TRUE(QFile::setPermissions(shown.folder.path(), {}));
    EXPECT_TRUE(waitUntil([&] { return shown.made<ProjectFailureView>() && shown.view.currentScreen() == shown.view.failure(); }));
    // The project stays open underneath, so the failure screen here does not come from the
    // project's state alone.
    EXPECT_TRUE(f.model->project().state().isOpen());

    // Cleared before the mode is restored, because that change sets off the new listing, which
    // must no longer be refused.
    refused = false;
    ASSERT_TRUE(QFile::setPermissions(shown.folder.path(), before));
    EXPECT_TRUE(waitUntil([&] { return shown.view.currentScreen() == shown.view.notebook(); }));
}

TEST(MainView, TheLastFolderReopensBehindAnEmptySpaceNotTheGreeting)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Carries the bookmark from one model to the next, as the settings would between two launches.
    // The first model is gone before the second is made.
    std::optional<QByteArray> bookmark;
    {
        WindowFixture chosen;
        finish(chosen.model->chooseFolder(folder.path()));
        bookmark = chosen.defaults.data(AppModel::bookmarkKey());
    }
    ASSERT_TRUE(bookmark);
    WindowFixture f;
    // Stored before the view exists, so that the restoring view finds a folder to reopen.
    f.defaults.setData(AppModel::bookmarkKey(), *bookmark);
    ShownView shown(*f.model, true);
    shown.view.show();
    EXPECT_EQ(shown.view.currentScreen(), shown.view.waiting());
    ASSERT_TRUE(waitUntil([&] { return shown.made<Notebook>() && shown.view.currentScreen() == shown.view.notebook(); }));
    EXPECT_FALSE(shown.made<NoProjectView>());
}

TEST(MainView, AFirstLaunchMakesTheNotebookOnlyOnceAFolderOpens)
{
    WindowFixture f;
    // Restoring is asked for but no bookmark is stored, so the view goes directly to the greeting
    // instead of an empty space.
    ShownView shown(*f.model, true);
    shown.view.show();
    EXPECT_EQ(shown.view.currentScreen(), shown.view.noProject());
    EXPECT_FALSE(shown.made<Notebook>());

    f.openProject({{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("text"), 1}});
    ASSERT_TRUE(shown.made<Notebook>());
    EXPECT_EQ(shown.view.currentScreen(), shown.view.notebook());
    EXPECT_TRUE(shown.view.notebook()->toolbar()->isVisible());
    // A notebook built into a window that is already visible must be laid out too, not left at
    // width zero.
    EXPECT_GT(shown.view.notebook()->panes()->width(), 0);
}

TEST(MainView, AFailedWriteRaisesItsAlertUntilDismissed)
{
    WindowFixture f;
    MainView view(*f.model, {});
    view.setRestoring(false);
    f.model->writes().setFailure(FailedWrite{WriteAction::moveNotes, WriteFailure::nameTaken});
    ASSERT_TRUE(view.alert());
    EXPECT_EQ(view.alert()->text(), QStringLiteral("Couldn’t move the notes"));
    EXPECT_EQ(view.alert()->informativeText(), QStringLiteral("There’s already a note or folder with this name here."));
    // Closing the alert is what clears the model's failure; the second failure below then shows
    // that a new alert can follow.
    view.alert()->done(QMessageBox::Ok);
    EXPECT_FALSE(f.model->writes().failure());

    f.model->writes().setFailure(FailedWrite{WriteAction::addImage, WriteFailure::tooLarge});
    ASSERT_TRUE(view.alert());
    EXPECT_EQ(view.alert()->text(), QStringLiteral("Couldn’t add the image"));
}

TEST(Notebook, ToolbarTogglesFollowTheModel)
{
    WindowFixture f;
    f.openProject({{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("text"), 1}});
    Notebook notebook(*f.model, {});
    EXPECT_FALSE(notebook.editToggle()->isEnabled()) << "no note";
    EXPECT_TRUE(notebook.newNote()->isEnabled());
    notebook.boardToggle()->trigger();
    EXPECT_EQ(f.model->library().layout(), NotesLayout::board);
    EXPECT_FALSE(notebook.editToggle()->isVisible());
    // Choosing the layout already shown must not switch it off, although a checkable action would
    // normally uncheck here.
    notebook.boardToggle()->trigger();
    EXPECT_TRUE(notebook.boardToggle()->isChecked()) << "a pressed toggle stays pressed";

    // Set on the model rather than typed, to test the direction from model to field.
    f.model->setSearchText(QStringLiteral("trip"));
    EXPECT_EQ(notebook.searchField()->text(), QStringLiteral("trip"));
    EXPECT_EQ(notebook.searchField()->placeholderText(), QStringLiteral("Search All Notes Ctrl+K"));
}

}  // namespace startScreensTest
