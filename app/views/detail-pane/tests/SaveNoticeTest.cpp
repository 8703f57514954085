// The detail pane while the open note's edits are not on disk: a failed save, a change
// made by another app, a note deleted by another app. Each says what happened and what the
// user can do, on a note of a real folder.

#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/detail-pane/tests/TestPaneSource.h"
#include "app/views/detail-pane/PaneMessages.h"
#include "app/views/detail-pane/SaveNoticeView.h"
#include "app/views/detail-pane/MessageView.h"
#include "app/models/note-document/OpenNote.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "testing/ProjectPaths.h"
#include "testing/QtEvents.h"
#include "testing/QtApplication.h"

#include <qcoro/qcorotask.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cerrno>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace saveNoticeTest {

using Problem = NoteDocument::SaveProblem;

// Runs as a table over PaneMessages alone, with no pane or folder: each row gives a problem with
// its error and the exact words, symbol and answers expected. The order of the answers counts,
// since the vectors are compared element by element.
TEST(SaveNotices, EachProblemSaysWhatHappenedAndOffersItsAnswers)
{
    using A = SaveAction;
    // The expected texts hold curly apostrophes, which is why the rows keep them as plain literals
    // and the loop reads them with fromUtf8.
    const PlatformError full = FileError::make(FileError::fileWriteOutOfSpace);
    struct Case {
        Problem problem;
        PlatformError error;
        const char* title;
        const char* symbol;
        const char* description;
        std::vector<A> actions;
    };
    // The rows for a failed save share title, symbol and answers; only the first sentence of the
    // description follows the error. The two rows for a change on disk pass an empty error, as
    // their text depends on the problem alone.
    const Case cases[] = {
        {Problem::failed, full, "Couldn’t save this note", "exclamationmark.triangle",
         "The disk is full. Your changes stay here until they are saved.", {A::tryAgain, A::saveCopy, A::copyText}},
        {Problem::failed, NoteDisk::notAFileError(), "Couldn’t save this note", "exclamationmark.triangle",
         "A folder or a link has taken the note’s place. Your changes stay here until they are saved.",
         {A::tryAgain, A::saveCopy, A::copyText}},
        {Problem::failed, FileError::make(FileError::fileWriteNoPermission), "Couldn’t save this note",
         "exclamationmark.triangle",
         "The file doesn’t take changes. Check its permissions in the file manager. Your changes stay here until they "
         "are saved.",
         {A::tryAgain, A::saveCopy, A::copyText}},
        {Problem::failed, FileError::make(FileError::fileWriteUnknown), "Couldn’t save this note",
         "exclamationmark.triangle", "The disk didn’t take the change. Your changes stay here until they are saved.",
         {A::tryAgain, A::saveCopy, A::copyText}},
        {Problem::changedOnDisk, {}, "This note changed on disk", "doc.on.doc",
         "Another app changed the file while you had unsaved edits. Nothing is saved until you choose which version "
         "to keep.",
         {A::keepMine, A::useDisk}},
        {Problem::goneFromDisk, {}, "This note was deleted on disk", "trash",
         "Another app deleted the file while you had unsaved edits. Your text is still here.",
         {A::keepNote, A::leaveDeleted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const auto notice = PaneMessages::saveNotice(c.problem, c.error);
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->message.title, QString::fromUtf8(c.title));
        EXPECT_EQ(notice->message.symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(notice->message.description, QString::fromUtf8(c.description));
        EXPECT_EQ(notice->actions, c.actions);
    }
    // No problem means no notice at all, rather than one with empty texts.
    EXPECT_FALSE(PaneMessages::saveNotice(Problem::none, {}));
    EXPECT_EQ(PaneMessages::actionTitle(A::keepMine), QStringLiteral("Keep my version"));
    EXPECT_EQ(PaneMessages::actionTitle(A::useDisk), QStringLiteral("Use the version on disk"));
}

// A pane over the open note of a folder on disk; the note is read and saved through a
// folder whose faults the test sets.
struct DiskPane {
    // Declared first and so destroyed last: the directory outlives the pane, the folders and the
    // note that work in it.
    QTemporaryDir dir;
    std::shared_ptr<ProjectFolder> port;
    std::shared_ptr<RootedFolder> root;
    pennwick::testing::TestPaneSource source;
    // Refers into source, so source has to be declared above it to exist when the reference is
    // bound.
    OpenNote& openNote = source.note;
    // The answer the pane gets when it asks where a copy should go. The name it proposed is kept
    // in suggested.
    QString copyPath;
    QString suggested;
    std::unique_ptr<NoteDetail> pane;
    const NotePath trip = note("Trip.md");

    // The file is written before the folder is opened, and the pane is built before the note is
    // shown, so the pane sees the note arrive as it would in use. settle() then lets pending
    // events run before a test looks at anything.
    DiskPane()
    {
        pennwick::testing::application<QApplication>();
        write("Trip.md", "Pack the bags");
        auto opened = ProjectFolder::openNow(dir.path());
        EXPECT_TRUE(opened.hasValue());
        port = *opened;
        auto rooted = RootedFolder::open(dir.path());
        EXPECT_TRUE(rooted.hasValue());
        root = *rooted;
        // Handed over before show(), so even the first read goes through the root on which the
        // tests set faults.
        openNote.useFolder(root);
        DetailViews views;
        // Answers in place of a file dialog, which would block the test. It captures this, so a
        // DiskPane has to stay where it was built for as long as the pane lives.
        views.chooseCopyPath = [this](QWidget*, const QString& name) {
            suggested = name;
            return copyPath;
        };
        pane = std::make_unique<NoteDetail>(source, std::move(views));
        pane->resize(560, 420);
        QCoro::waitFor(openNote.show(trip, port));
        pennwick::testing::settle();
    }
    // The order matters. Faults go first, so that a closing save is not made to fail; the pane
    // goes before the models it shows; closeAll is waited for while the folder is still open; the
    // port closes last.
    ~DiskPane()
    {
        root->setFaults({});
        pane.reset();
        QCoro::waitFor(openNote.closeAll());
        port->close();
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    // Writes straight to the file, past the document and the rooted folder, so a call made after
    // the note is open looks like another app's change.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened gives "<missing>", so a failed comparison tells a lost file
    // from an empty one.
    QByteArray contents(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Dereferences the document, so call it only while a note is open.
    NoteDocument& document() { return *openNote.state().document(); }
    void type(const QString& text)
    {
        // Edits through a cursor on the text document instead of key events, so the pane needs
        // neither focus nor to be shown. The text goes to the end: "Pack the bags" with ", then
        // leave" becomes "Pack the bags, then leave".
        QTextCursor cursor(document().textDocument());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    // Valid only while the pane has a notice, so the tests assert showsSaveNotice() before they
    // use it.
    SaveNoticeView& notice() { return *pane->saveNotice(); }
    QStringList buttonTexts()
    {
        QStringList texts;
        for (QPushButton* button : notice().buttons())
            texts.append(button->text());
        return texts;
    }
    // Clicks the notice's button for `action` and waits until `done` holds.
    bool answer(SaveAction action, const std::function<bool()>& done)
    {
        // Buttons and actions stand in the same order, so an action's index is also its button's.
        // With tryAgain, saveCopy and copyText offered, copyText is at index 2 and buttons()[2] is
        // clicked. An action that is not offered returns false without a click.
        const auto& actions = notice().notice().actions;
        const auto at = std::find(actions.begin(), actions.end(), action);
        if (at == actions.end())
            return false;
        QPushButton* button = notice().buttons()[std::size_t(at - actions.begin())];
        // The pane is shown and its events run first, so that the button is laid out and visible
        // when the click is sent to it.
        pane->show();
        pennwick::testing::settle();
        QTest::mouseClick(button, Qt::LeftButton);
        // Saves finish later, through the event loop, so the result is waited for, up to 5
        // seconds. False means that `done` did not come to hold in that time.
        return pennwick::testing::waitUntil(done, 5000);
    }
    // Shows and settles the pane even when PENNWICK_SHOT_DIR is unset and no picture is stored, so
    // checks that follow a call see a finished layout.
    void shot(const QString& name)
    {
        const QString shots = qEnvironmentVariable("PENNWICK_SHOT_DIR");
        pane->show();
        pennwick::testing::settle();
        if (!shots.isEmpty())
            pane->grab().save(QDir(shots).filePath(name));
    }
};

TEST(SaveNotice, AFailedSaveShowsWhyAndTheTextStaysUntilItIsSaved)
{
    DiskPane p;
    EXPECT_FALSE(p.pane->showsSaveNotice());
    p.type(QStringLiteral(", then leave"));
    // Only the replace step fails, with the error of a full disk; the other steps return 0 and go
    // ahead. The new text therefore never takes the note's place, and the old contents can still
    // be read from Trip.md further down.
    p.root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::replace ? ENOSPC : 0; });
    EXPECT_FALSE(QCoro::waitFor(p.openNote.saveNow()));
    pennwick::testing::settle();
    ASSERT_TRUE(p.pane->showsSaveNotice());
    EXPECT_EQ(p.notice().titleText(), QStringLiteral("Couldn’t save this note"));
    EXPECT_EQ(p.notice().descriptionText(),
              QStringLiteral("The disk is full. Your changes stay here until they are saved."));
    EXPECT_EQ(p.buttonTexts(), (QStringList{QStringLiteral("Try again"), QStringLiteral("Save a copy…"),
                                            QStringLiteral("Copy the text")}));
    p.shot(QStringLiteral("pane-save-failed.png"));
    // At the pane's narrowest the answers stack instead of widening it.
    p.pane->resize(300, 420);
    // This call also lays the pane out at its new width of 300, which the two checks below rely
    // on.
    p.shot(QStringLiteral("pane-save-failed-narrow.png"));
    EXPECT_LE(p.pane->minimumSizeHint().width(), 300);
    // The last button's right edge has to lie within the notice, or the answers would be cut off.
    EXPECT_LE(p.notice().buttons().back()->geometry().right(), p.notice().width());
    p.pane->resize(560, 420);

    // Still failing: trying again keeps the notice.
    EXPECT_TRUE(p.answer(SaveAction::tryAgain, [&] { return p.document().savesOnTheirWay() == 0; }));
    // The retry counts as over when no save is on its way. Waiting for the edits to clear would
    // run out of time here, since the fault is still set.
    EXPECT_TRUE(p.pane->showsSaveNotice());

    // Emptied first, so text found on the clipboard afterwards comes from this click and not from
    // an earlier copy.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(p.answer(SaveAction::copyText, [] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Pack the bags, then leave"));

    QTemporaryDir elsewhere;
    // Set before the click, because the chooser returns copyPath while the click is being handled.
    p.copyPath = elsewhere.filePath(QStringLiteral("Trip copy.md"));
    EXPECT_TRUE(p.answer(SaveAction::saveCopy, [&] { return QFile::exists(p.copyPath); }));
    EXPECT_EQ(p.suggested, QStringLiteral("Trip.md"));
    QFile copy(p.copyPath);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "Pack the bags, then leave");
    EXPECT_TRUE(p.pane->showsSaveNotice()) << "a copy elsewhere does not save the note";
    // The note itself still holds the text from before the edit: neither the failed saves nor the
    // copy touched it.
    EXPECT_EQ(p.contents(QStringLiteral("Trip.md")), "Pack the bags");

    // With the fault gone the same button succeeds. This time the edits clearing is what ends the
    // wait, and the notice goes with them.
    p.root->setFaults({});
    EXPECT_TRUE(p.answer(SaveAction::tryAgain, [&] { return !p.document().isEdited(); }));
    EXPECT_FALSE(p.pane->showsSaveNotice());
    EXPECT_EQ(p.contents(QStringLiteral("Trip.md")), "Pack the bags, then leave");
}

TEST(SaveNotice, AChangeOnDiskAsksWhichVersionToKeep)
{
    // Each answer settles the conflict for good, so each pass builds its own pane, folder and
    // file.
    for (const bool keepMine : {true, false}) {
        SCOPED_TRACE(keepMine ? "mine" : "theirs");
        DiskPane p;
        // The edit has to come before the write and the reload: the reload must meet unsaved text,
        // since that is what turns a change on disk into a question for the user.
        p.type(QStringLiteral(" (mine)"));
        // Differs from the first contents in length as well as in words, 18 bytes against 13.
        p.write(QStringLiteral("Trip.md"), "Their plan, longer");
        QCoro::waitFor(p.openNote.reload());
        pennwick::testing::settle();
        ASSERT_TRUE(p.pane->showsSaveNotice());
        EXPECT_EQ(p.notice().titleText(), QStringLiteral("This note changed on disk"));
        EXPECT_EQ(p.buttonTexts(),
                  (QStringList{QStringLiteral("Keep my version"), QStringLiteral("Use the version on disk")}));
        if (keepMine)
            p.shot(QStringLiteral("pane-changed-on-disk.png"));

        // Both answers end with a document that is no longer edited, one by saving the user's text
        // and the other by dropping it, so one condition serves both.
        ASSERT_TRUE(p.answer(keepMine ? SaveAction::keepMine : SaveAction::useDisk,
                             [&] { return !p.document().isEdited(); }));
        EXPECT_FALSE(p.pane->showsSaveNotice());
        EXPECT_TRUE(p.pane->editor()->textView()->hasFocus()) << "the user goes on typing";
        const QByteArray expected = keepMine ? "Pack the bags (mine)" : "Their plan, longer";
        // File and document are both compared, because an answer that changed only one of them
        // would leave the two apart.
        EXPECT_EQ(p.contents(QStringLiteral("Trip.md")), expected);
        EXPECT_EQ(p.document().text(), QString::fromUtf8(expected));
    }
}

TEST(SaveNotice, ANoteDeletedElsewhereSaysSoAndIsWrittenAgainOnlyWhenKept)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "left deleted");
        DiskPane p;
        p.type(QStringLiteral(" twice"));
        // Removed behind the open note's back, while it holds an edit that exists nowhere else.
        ASSERT_TRUE(QFile::remove(p.file(QStringLiteral("Trip.md"))));
        // The library lets the note go; its closing save finds the file gone.
        EXPECT_FALSE(QCoro::waitFor(p.openNote.close()));
        pennwick::testing::settle();
        // The closing save must not bring the file back by itself; that is left to the user's
        // answer. The note stays open, as the next check shows, because closing it would lose the
        // text.
        EXPECT_FALSE(QFile::exists(p.file(QStringLiteral("Trip.md"))));
        ASSERT_TRUE(p.openNote.state().isOpen(p.trip));
        ASSERT_TRUE(p.pane->showsSaveNotice());
        EXPECT_EQ(p.notice().titleText(), QStringLiteral("This note was deleted on disk"));
        EXPECT_EQ(p.buttonTexts(), (QStringList{QStringLiteral("Keep the note"), QStringLiteral("Leave it deleted")}));
        if (keep)
            p.shot(QStringLiteral("pane-deleted-on-disk.png"));

        if (keep) {
            // Keeping the note writes the whole text to a new file, so both the first words and
            // the unsaved " twice" are expected on disk.
            ASSERT_TRUE(p.answer(SaveAction::keepNote, [&] { return !p.document().isEdited(); }));
            EXPECT_FALSE(p.pane->showsSaveNotice());
            EXPECT_EQ(p.contents(QStringLiteral("Trip.md")), "Pack the bags twice");
        } else {
            // Here the note is let go, so the wait looks at the state's kind and not at the
            // document, as the other branch does.
            ASSERT_TRUE(p.answer(SaveAction::leaveDeleted,
                                 [&] { return p.openNote.state().kind() == OpenNote::State::Kind::none; }));
            pennwick::testing::settle();
            EXPECT_EQ(p.pane->message()->titleText(), QStringLiteral("No note open"));
            EXPECT_FALSE(QFile::exists(p.file(QStringLiteral("Trip.md"))));
        }
    }
}

}  // namespace saveNoticeTest
