/*
 * Runs the model that holds the one open note through showing, switching, closing, saving and
 * reloading, with real files below the project folder. A port turns note paths into files or held
 * text, and faults set on root make chosen file steps fail or stall. Switching away starts a
 * closing save that can outlast the call, so tests wait for it before they look at the disk. Edits
 * whose save failed stay with the model, either in the open note or among the unsaved ones, until
 * a later save succeeds or the user drops them.
 */
#include "app/models/note-document/OpenNote.h"
#include "app/models/note-document/tests/NoteTestSupport.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/TestPort.h"

#include <QTimer>

#include <cerrno>
#include <thread>

#include <unistd.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

// A port that names notes as files of a folder on disk, or as text for names it holds;
// the open note never asks it for anything else.
class FilePort final : public TestPort {
public:
    explicit FilePort(QString folder) : TestPort(nullptr, WriteFailure::notPermitted), folder_(std::move(folder)) {}
    std::unordered_map<NotePath, QString> texts;

    QString name() const override { return QStringLiteral("Files"); }
    NoteSource source(const NotePath& note) const override
    {
        // Held text wins over a file of the same path, so a test can serve a note without writing
        // one.
        if (const auto text = texts.find(note); text != texts.end())
            return NoteSource::text(text->second);
        QStringList parts = note.folder.components;
        // With folder "Notes" and file "Alpha.md" the parts become the project folder, "Notes" and
        // "Alpha.md", joined by slashes.
        parts.prepend(folder_);
        parts.append(note.filename);
        return NoteSource::file(QUrl::fromLocalFile(parts.join(u'/')));
    }

private:
    QString folder_;
};

class OpenNoteModel : public NoteFixture {
protected:
    void SetUp() override
    {
        NoteFixture::SetUp();
        // The last character, the closing slash, is cut off because source() puts its own slash
        // between the parts.
        port = std::make_shared<FilePort>(QFile::decodeName(inProject("").chopped(1)));
        model.useFolder(root);
    }
    static NotePath note(const QString& name, QStringList folder = {}) { return NotePath(FolderPath(folder), name); }
    void endOfClosing()
    {
        // Holds the task itself, so its end can be seen whatever the model does with its own
        // reference meanwhile. Call it only after a switch that started a closing save; with no
        // task it fails.
        const auto closing = model.closingTask();
        ASSERT_TRUE(closing);
        EXPECT_TRUE(waitUntil([&] { return closing->isFinished(); }));
    }
    void show(std::optional<NotePath> path) { awaitTask(model.show(std::move(path), port)); }
    // Saves stall on the writer until released, as a slow disk would make them.
    void stallSaves()
    {
        // Setting faults replaces those set before, so a test that made saves fail gets saves that
        // are slow but succeed. The test must set released, or the writer waits without end.
        root->setFaults([this](FileStep step, const RootedPath&) {
            if (step == FileStep::replace) {
                while (!released.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return 0;
        });
    }

    std::shared_ptr<FilePort> port;
    OpenNote model;
    // Atomic because the fault hook polls it on the writer while the test's own thread sets it.
    std::atomic<bool> released{false};
};

TEST_F(OpenNoteModel, ShowsANoteAndThenAnotherSavingTheFirst)
{
    write(inProject("a.md"), "alpha");
    write(inProject("b.md"), "beta");
    show(note("a.md"));
    ASSERT_EQ(model.state().kind(), OpenNote::State::Kind::open);
    // The model owns the document; this pointer is good only while the model holds it, so it is
    // not used once b.md is shown.
    NoteDocument* a = model.state().document();
    EXPECT_EQ(a->text(), "alpha");
    show(note("a.md"));
    EXPECT_EQ(model.state().document(), a);  // already open: nothing happens
    type(*a, 5, "!");
    show(note("b.md"));
    EXPECT_EQ(model.state().document()->text(), "beta");
    // show() may return with b.md open while a.md is still being written, so the file is read only
    // after the closing save has ended.
    endOfClosing();
    EXPECT_EQ(contents(inProject("a.md")), "alpha!");
}

// The window may close while a note is still being read: the reading ends without the
// model it was for.
TEST_F(OpenNoteModel, ANoteStillOpeningWhenTheModelGoesIsLetGo)
{
    write(inProject("a.md"), "alpha");
    std::atomic<bool> reading{false};
    root->setFaults([&](FileStep step, const RootedPath&) {
        if (step == FileStep::read) {
            reading = true;
            while (!released.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    });
    auto gone = std::make_unique<OpenNote>();
    gone->useFolder(root);
    auto opening = gone->show(note("a.md"), port);
    // Without this wait the model could go before the read began, and the case meant here would
    // not be met.
    ASSERT_TRUE(waitUntil([&] { return reading.load(); }));
    gone.reset();
    // Released only after the model is gone, so the read is certain to end without it.
    released = true;
    // The task has to finish by itself; awaiting it also keeps the local reading flag alive for as
    // long as the hook needs it.
    awaitTask(std::move(opening));
}

TEST_F(OpenNoteModel, ACancelledOpeningLeavesNoTrace)
{
    write(inProject("a.md"), "alpha");
    write(inProject("b.md"), "beta");
    std::vector<OpenNote::State::Kind> seen;
    QObject::connect(&model, &OpenNote::stateChanged, [&] {
        seen.push_back(model.state().kind());
        // Checked at each change of state, since a.md open for a moment would not show in the
        // final state.
        EXPECT_FALSE(model.state().kind() == OpenNote::State::Kind::open && model.state().path() == note("a.md"));
    });
    // Both are started before either is awaited, so the second call meets the first while it is
    // under way.
    auto first = model.show(note("a.md"), port);
    auto second = model.show(note("b.md"), port);
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    ASSERT_EQ(model.state().kind(), OpenNote::State::Kind::open);
    EXPECT_EQ(model.state().path(), note("b.md"));
    EXPECT_EQ(seen.back(), OpenNote::State::Kind::open);
}

TEST_F(OpenNoteModel, NoPaneIsLeftOpeningForEver)
{
    write(inProject("a.md"), "alpha");
    // With no port the path cannot be turned into a source, so the pane stays empty instead of
    // showing an opening that cannot end.
    awaitTask(model.show(note("a.md"), nullptr));
    EXPECT_EQ(model.state().kind(), OpenNote::State::Kind::none);
    // No path is given here: the model has kept a.md from the earlier call and opens it now.
    awaitTask(model.portAvailable(port));
    EXPECT_TRUE(model.state().isOpen(note("a.md")));

    auto opening = model.show(note("missing.md"), port);
    // Stopped before the task is awaited. A missing file would otherwise end in the failed state,
    // so none shows that the stop took effect.
    model.stopOpening();
    awaitTask(std::move(opening));
    EXPECT_EQ(model.state().kind(), OpenNote::State::Kind::none);
}

TEST_F(OpenNoteModel, ReopeningReadsOnlyAfterTheClosingSaveEnded)
{
    write(inProject("a.md"), "alpha");
    write(inProject("b.md"), "beta");
    show(note("a.md"));
    type(*model.state().document(), 0, "edited ");
    // Set after the edit and before the switch, so the closing save of a.md is the one that
    // stalls.
    stallSaves();
    auto away = model.show(note("b.md"), port);
    auto back = model.show(note("a.md"), port);
    // a.md must be seen waiting to open while its own save is still held back; a read at this
    // point would give "alpha" without the edit.
    EXPECT_TRUE(waitUntil([&] { return model.state().isOpening(note("a.md")); }));
    // The timer fires from the event loop that runs while the tasks are awaited; setting the flag
    // here at once would leave no time for the overlap.
    QTimer::singleShot(50, [&] { released = true; });
    awaitTask(std::move(away));
    awaitTask(std::move(back));
    ASSERT_TRUE(model.state().isOpen(note("a.md")));
    EXPECT_EQ(model.state().document()->text(), "edited alpha");
}

TEST_F(OpenNoteModel, AFailedClosingSaveKeepsTheDocument)
{
    write(inProject("a.md"), "alpha");
    write(inProject("b.md"), "beta");
    AppLog::RecordingSink log;

    // Nothing else shown: it comes back as the open note.
    show(note("a.md"));
    type(*model.state().document(), 5, " edit");
    // Fails the step that puts the new file in place of the old one, so a.md keeps its former
    // content.
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::replace ? EIO : 0; });
    EXPECT_FALSE(awaitTask(model.close()));
    ASSERT_TRUE(model.state().isOpen(note("a.md")));
    EXPECT_EQ(model.state().document()->text(), "alpha edit");
    EXPECT_FALSE(awaitTask(model.closeAll()));

    // Another note shown: it waits among the unsaved, and comes back when reopened.
    show(note("b.md"));
    endOfClosing();
    EXPECT_EQ(model.unsavedPaths(), (std::unordered_set<NotePath>{note("a.md")}));
    EXPECT_EQ(contents(inProject("a.md")), "alpha");
    // The disk still says "alpha", so the text checked below can only come from the document kept
    // in memory.
    show(note("a.md"));
    ASSERT_TRUE(model.state().isOpen(note("a.md")));
    EXPECT_EQ(model.state().document()->text(), "alpha edit");
    EXPECT_TRUE(model.unsaved().empty());

    show(note("b.md"));
    endOfClosing();
    // Still failing: asking for the kept note by name tries its save again and reports the
    // failure.
    EXPECT_FALSE(awaitTask(model.saveNotes({ProjectItem::note(note("a.md"))})));
    root->setFaults({});
    // An empty folder path is the project's top folder, so the kept a.md is covered without being
    // named.
    EXPECT_TRUE(awaitTask(model.saveNotes({ProjectItem::folder(FolderPath())})));
    EXPECT_TRUE(model.unsaved().empty());
    EXPECT_EQ(contents(inProject("a.md")), "alpha edit");
    const auto messages = log.messages(AppLog::Category::app);
    EXPECT_NE(std::count(messages.begin(), messages.end(), "note save failed: PlatformError(app.corvalo.pennwick.file-error, 512: fileWriteUnknown)"), 0);
    // Each failed save had reached the replacing step, and its temporary file must be gone again.
    EXPECT_TRUE(leftovers().isEmpty());
}

// A note deleted by another program while it had edits is not written again by the
// closing save: it comes back with its text, says so, and is written only when kept.
TEST_F(OpenNoteModel, ADeletedNoteIsWrittenAgainOnlyWhenTheUserKeepsIt)
{
    // Both answers start from the same state, as each round writes a.md anew and removes it at the
    // end.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "left deleted");
        write(inProject("a.md"), "alpha");
        show(note("a.md"));
        type(*model.state().document(), 5, " edit");
        ::unlink(inProject("a.md").constData());
        // False means the note did not close; the model shows it again with the edit, since the
        // file it belongs to is gone.
        EXPECT_FALSE(awaitTask(model.close()));
        EXPECT_FALSE(exists(inProject("a.md")));
        ASSERT_TRUE(model.state().isOpen(note("a.md")));
        NoteDocument* document = model.state().document();
        EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::goneFromDisk);
        EXPECT_EQ(document->text(), "alpha edit");
        ASSERT_EQ(model.failedSaves().size(), 1u);
        EXPECT_EQ(model.failedSaves()[0].path, note("a.md"));
        // The same object as the open one, not a copy, so edits made after the failure belong to
        // what would be saved.
        EXPECT_EQ(model.failedSaves()[0].document.get(), document);

        // True writes the text to disk again; false drops it and leaves the pane empty. Both count
        // as settled, so the result is true either way.
        EXPECT_TRUE(awaitTask(model.resolveConflict(keep)));
        EXPECT_TRUE(model.failedSaves().empty());
        if (keep)
            EXPECT_EQ(contents(inProject("a.md")), "alpha edit");
        else
            EXPECT_EQ(model.state().kind(), OpenNote::State::Kind::none);
        EXPECT_TRUE(awaitTask(model.closeAll()));
        EXPECT_EQ(exists(inProject("a.md")), keep);
        ::unlink(inProject("a.md").constData());
    }
}

// A note whose whole folder was deleted elsewhere while it had edits: keeping it makes the
// folder again. Where the folder cannot be made, the save says the folder is gone; where the
// disk refuses the note, it says why; either way the text stays, and a later try writes it.
TEST_F(OpenNoteModel, KeepingANoteWhoseFolderWentMakesTheFolderAgain)
{
    struct Case {
        const char* name;
        FileStep failing;  // refused while the user keeps the note
        int error;
    };
    // The first case has error 0, so its hook lets every step pass and the step named there plays
    // no part.
    for (const Case& c : {Case{"folder made again", FileStep::access, 0},
                          Case{"folder cannot be made", FileStep::makeFolder, EROFS},
                          Case{"disk full", FileStep::replace, ENOSPC}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::mkdir(inProject("Notes").constData(), 0755), 0);
        write(inProject("Notes/Alpha.md"), "alpha");
        show(note("Alpha.md", {QStringLiteral("Notes")}));
        ASSERT_EQ(model.state().kind(), OpenNote::State::Kind::open);
        NoteDocument* document = model.state().document();
        type(*document, 5, " edit");
        ASSERT_EQ(std::system(("rm -rf '" + inProject("Notes") + "'").constData()), 0);
        // This first save only finds that the file is gone; the folder is not made again until the
        // user chooses to keep the note.
        EXPECT_FALSE(awaitTask(model.saveNow()));
        ASSERT_EQ(document->saveProblem(), NoteDocument::SaveProblem::goneFromDisk);
        // Set after the failed save, so only the keeping meets the fault. The case is captured by
        // value because the hook stays on root beyond this statement.
        root->setFaults([c](FileStep step, const RootedPath&) { return step == c.failing ? c.error : 0; });

        EXPECT_EQ(awaitTask(model.resolveConflict(true)), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::failed);
            // True only where making the folder failed. With the disk full the folder could be
            // made, and the refusal came later, at the replacing step.
            EXPECT_EQ(NoteDisk::isFolderGone(document->saveError()), c.failing == FileStep::makeFolder);
            EXPECT_EQ(document->text(), "alpha edit");
            EXPECT_FALSE(exists(inProject("Notes/Alpha.md")));
            root->setFaults({});
            // A further edit at the front tells the later save apart: the file then holds "1 alpha
            // edit" and not "alpha edit".
            type(*document, 0, "1 ");
            EXPECT_TRUE(awaitTask(model.saveNow()));
        }
        EXPECT_EQ(document->saveProblem(), NoteDocument::SaveProblem::none);
        EXPECT_EQ(contents(inProject("Notes/Alpha.md")), c.error == 0 ? "alpha edit" : "1 alpha edit");
        EXPECT_TRUE(awaitTask(model.closeAll()));
        // The next round's mkdir fails if the folder is still there.
        ASSERT_EQ(std::system(("rm -rf '" + inProject("Notes") + "'").constData()), 0);
    }
}

// Which notes hold edits that could not be saved: the open one while its save fails, and
// every kept one.
TEST_F(OpenNoteModel, FailedSavesNameEveryNoteWhoseEditsAreOnlyInMemory)
{
    write(inProject("a.md"), "alpha");
    write(inProject("b.md"), "beta");
    show(note("a.md"));
    type(*model.state().document(), 0, "1 ");
    EXPECT_TRUE(model.failedSaves().empty()) << "edits on their way are not failures";
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::replace ? ENOSPC : 0; });
    EXPECT_FALSE(awaitTask(model.saveNow()));
    ASSERT_EQ(model.failedSaves().size(), 1u);
    EXPECT_EQ(model.failedSaves()[0].problem, NoteDocument::SaveProblem::failed);

    // The fault is still set, so the closing save of a.md fails too and the note moves from open
    // to kept.
    show(note("b.md"));
    endOfClosing();
    type(*model.state().document(), 0, "2 ");
    EXPECT_FALSE(awaitTask(model.saveNow()));
    const auto failed = model.failedSaves();
    ASSERT_EQ(failed.size(), 2u);
    // The open note comes first and the kept one after it, though a.md failed earlier.
    EXPECT_EQ(failed[0].path, note("b.md"));
    EXPECT_EQ(failed[1].path, note("a.md"));

    root->setFaults({});
    // Closing tries the kept note again as well as the open one, so both files get their edits
    // once the disk accepts them.
    EXPECT_TRUE(awaitTask(model.closeAll()));
    EXPECT_TRUE(model.failedSaves().empty());
    EXPECT_EQ(contents(inProject("a.md")), "1 alpha");
    EXPECT_EQ(contents(inProject("b.md")), "2 beta");
}

TEST_F(OpenNoteModel, QuittingSavesEveryNote)
{
    write(inProject("a.md"), "alpha");
    show(note("a.md"));
    type(*model.state().document(), 0, "last words: ");
    // No save was asked for after the typing, so closing is what has to write it.
    EXPECT_TRUE(awaitTask(model.closeAll()));
    EXPECT_EQ(model.state().kind(), OpenNote::State::Kind::none);
    EXPECT_EQ(contents(inProject("a.md")), "last words: alpha");
}

TEST_F(OpenNoteModel, SavingEverythingWaitsForEverySaveAndNamesTheNotesThatFailed)
{
    write(inProject("a.md"), "alpha");
    write(inProject("b.md"), "beta");
    write(inProject("c.md"), "gamma");
    const auto failEveryWrite = [this] {
        root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::replace ? EIO : 0; });
    };
    EXPECT_FALSE(model.hasUnsavedEdits());

    // "a" kept after its closing save failed, "b" closing on a slow disk.
    show(note("a.md"));
    type(*model.state().document(), 5, " kept");
    failEveryWrite();
    show(note("b.md"));
    endOfClosing();
    ASSERT_EQ(model.unsavedPaths(), (std::unordered_set<NotePath>{note("a.md")}));
    type(*model.state().document(), 4, " closing");
    // Takes the place of the failing hook, so the kept a.md can now be saved along with b.md.
    stallSaves();
    // Returns without waiting for the save, which is why b.md still counts as unsaved on the next
    // line.
    model.closeDocument();
    EXPECT_TRUE(model.hasUnsavedEdits());
    QTimer::singleShot(50, [&] { released = true; });
    // The result lists the notes that failed, so an empty list means both the kept and the closing
    // note were written.
    EXPECT_EQ(awaitTask(model.saveAll()), std::vector<NotePath>{});
    EXPECT_EQ(contents(inProject("a.md")), "alpha kept");
    EXPECT_EQ(contents(inProject("b.md")), "beta closing");
    EXPECT_TRUE(model.unsaved().empty());
    EXPECT_FALSE(model.hasUnsavedEdits());

    // The open note is saved and stays open; a save that fails names its note and keeps
    // the edits.
    root->setFaults({});
    show(note("c.md"));
    type(*model.state().document(), 5, " open");
    EXPECT_TRUE(model.hasUnsavedEdits());
    EXPECT_EQ(awaitTask(model.saveAll()), std::vector<NotePath>{});
    EXPECT_TRUE(model.state().isOpen(note("c.md")));
    EXPECT_EQ(contents(inProject("c.md")), "gamma open");
    // A second edit after the good save: the failed write must leave "gamma open" on disk and the
    // longer text in memory.
    type(*model.state().document(), 0, "more ");
    failEveryWrite();
    EXPECT_EQ(awaitTask(model.saveAll()), (std::vector<NotePath>{note("c.md")}));
    EXPECT_EQ(model.state().document()->text(), "more gamma open");
    EXPECT_TRUE(model.hasUnsavedEdits());
    EXPECT_EQ(contents(inProject("c.md")), "gamma open");
}

TEST_F(OpenNoteModel, FailuresShowWhyANoteCannotOpen)
{
    // FF does not occur in UTF-8 at all, so one byte is enough to make the file no text.
    write(inProject("bad.md"), "\xFF");
    show(note("bad.md"));
    ASSERT_EQ(model.state().kind(), OpenNote::State::Kind::failed);
    EXPECT_EQ(model.state().failure(), NoteFailure::notText);
    show(note("gone.md"));
    EXPECT_EQ(model.state().failure(), NoteFailure::unavailable);

    // 200 MB, sparse: too large, whatever it holds.
    write(inProject("huge.md"), "");
    ASSERT_EQ(::truncate(inProject("huge.md").constData(), 200'000'000), 0);
    show(note("huge.md"));
    EXPECT_EQ(model.state().failure(), NoteFailure::tooLarge);

    // As root no permission bit refuses, so the system's refusal is made here.
    write(inProject("locked.md"), "secret");
    // Refuses just the opening of this one path; other steps and notes go on as usual.
    root->setFaults([](FileStep step, const RootedPath& path) {
        return step == FileStep::open && path.description() == u"locked.md" ? EACCES : 0;
    });
    show(note("locked.md"));
    EXPECT_EQ(model.state().failure(), NoteFailure::unreadable);
    root->setFaults({});

    // A note that failed to open has nothing to save, so closing succeeds and the bytes of bad.md
    // stay as they were.
    EXPECT_TRUE(awaitTask(model.closeAll()));
    EXPECT_EQ(contents(inProject("bad.md")), "\xFF");
}

TEST_F(OpenNoteModel, ReloadFollowsOutsideChangesButNeverOurOwnSaves)
{
    write(inProject("a.md"), "alpha");
    show(note("a.md"));
    NoteDocument* document = model.state().document();
    type(*document, 5, "!");
    EXPECT_TRUE(awaitTask(model.saveNow()));
    awaitTask(model.reload());
    // Still the 1 from opening: the model's own save changed the file but is not taken for an
    // outside change.
    EXPECT_EQ(document->reloads(), 1);

    write(inProject("a.md"), "changed elsewhere");
    awaitTask(model.reload());
    EXPECT_EQ(document->text(), "changed elsewhere");

    // Edited before the outside write, so neither version can replace the other without loss; the
    // reload marks a conflict and leaves the typed text alone.
    type(*document, 0, "mine ");
    write(inProject("a.md"), "changed again");
    awaitTask(model.reload());
    EXPECT_TRUE(document->hasConflict());
    EXPECT_EQ(document->text(), "mine changed elsewhere");
    // While the conflict stands a plain save is refused, and the other program's text stays on
    // disk until the user chooses.
    EXPECT_FALSE(awaitTask(model.saveNow()));
    EXPECT_EQ(contents(inProject("a.md")), "changed again");
    EXPECT_TRUE(awaitTask(model.resolveConflict(true)));
    EXPECT_EQ(contents(inProject("a.md")), "mine changed elsewhere");

    // The note has no edits left at this point, so the reload follows the disk, finds bytes that
    // are not text and ends in the failed state.
    write(inProject("a.md"), "\xFF");
    awaitTask(model.reload());
    EXPECT_EQ(model.state().kind(), OpenNote::State::Kind::failed);
    EXPECT_EQ(model.state().failure(), NoteFailure::notText);
}

TEST_F(OpenNoteModel, NotesFromMemoryAndTheTrash)
{
    port->texts[note("m.md")] = "sample";
    show(note("m.md"));
    ASSERT_TRUE(model.state().isOpen(note("m.md")));
    EXPECT_EQ(model.state().document()->text(), "sample");
    // A note given as text has no file behind it, yet saving it must still report success.
    EXPECT_TRUE(awaitTask(model.saveNow()));

    ASSERT_EQ(::mkdir(inProject(".trash").constData(), 0755), 0);
    write(inProject(".trash/t.md"), "trashed");
    show(note("t.md", {".trash"}));
    ASSERT_TRUE(model.state().isOpen(note("t.md", {".trash"})));
    // The access follows from where the note lies: the same open below .trash yields a document
    // marked as being in the trash.
    EXPECT_EQ(model.state().document()->access(), NoteAccess::inTrash);
}

TEST_F(OpenNoteModel, AMoveByTheOrganizerKeepsTheDocument)
{
    write(inProject("a.md"), "alpha");
    ASSERT_EQ(::mkdir(inProject("sub").constData(), 0755), 0);
    show(note("a.md"));
    NoteDocument* document = model.state().document();
    type(*document, 0, "moved ");
    // The file moves first, then the model learns the note's new path, then the document its new
    // source. The edit is still unsaved throughout.
    ASSERT_EQ(::rename(inProject("a.md").constData(), inProject("sub/a.md").constData()), 0);
    model.noteMoved(note("a.md"), note("a.md", {"sub"}));
    model.documentMoved(note("a.md", {"sub"}), port->source(note("a.md", {"sub"})));
    EXPECT_EQ(model.state().document(), document);
    EXPECT_TRUE(awaitTask(model.close()));
    EXPECT_EQ(contents(inProject("sub/a.md")), "moved alpha");
    // A save to the former place would have made a.md again beside the moved file.
    EXPECT_FALSE(exists(inProject("a.md")));
}

}  // namespace
