// Saves at the edges, through the window: a note whose folder another program deletes
// while the user types in it.
#include "app/views/detail-pane/NoteDetail.h"
#include "app/journeys/tests/Journey.h"
#include "app/models/browsing/Library.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/shell/PennwickWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QTest>

using namespace pennwick;
using namespace pennwick::journeys;

namespace saveEdgesJourney {

QAbstractButton* button(QWidget& parent, const QString& text)
{
    for (QAbstractButton* found : parent.findChildren<QAbstractButton*>()) {
        if (found->isVisible() && found->text() == text)
            return found;
    }
    return nullptr;
}

// The user types, the note's whole folder goes, the note says so; "Keep the note" writes it
// again where it was, folder and all, and the program quits with nothing left unsaved.
TEST(SaveEdgesJourney, KeepingANoteWhoseFolderWasDeletedMakesTheFolderAgain)
{
    Journey j({{QStringLiteral("Notes/Alpha.md"), "alpha\n"}, {QStringLiteral("Beta.md"), "beta\n"}});
    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("Notes"))));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Notes/Alpha.md")));
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral("typed before the folder went"));
    ASSERT_TRUE(QDir(j.pathOf(QStringLiteral("Notes"))).removeRecursively());

    // The note saves itself after a pause and finds its file gone.
    QAbstractButton* keep = nullptr;
    ASSERT_TRUE(Journey::waitFor([&] { return (keep = button(j.detail(), QStringLiteral("Keep the note"))); }))
        << "the note never said its file was deleted";
    j.shot(QStringLiteral("folder-deleted"));
    QTest::mouseClick(keep, Qt::LeftButton);
    EXPECT_TRUE(j.waitForFile(QStringLiteral("Notes/Alpha.md"), "alpha\ntyped before the folder went"));
    ASSERT_TRUE(Journey::waitFor([&] {
        NoteDocument* document = j.model().openNote().state().document();
        return document && document->saveProblem() == NoteDocument::SaveProblem::none && !document->isEdited();
    }));
    // The folder made again comes back to the sidebar, with the note in it.
    EXPECT_TRUE(Journey::waitFor([&] {
        return j.model().library().state().folders().contains(Journey::folder(QStringLiteral("Notes")));
    }));
    j.shot(QStringLiteral("folder-made-again"));
    j.quitProgram();
    EXPECT_FALSE(j.isRunning());
    EXPECT_EQ(j.read(QStringLiteral("Notes/Alpha.md")), "alpha\ntyped before the folder went");
}

}  // namespace saveEdgesJourney
