// Notes of every kind opened from the list, in the editor and the reading view, and what
// the window does with them; pictures of many shapes among them.
#include "app/views/detail-pane/NoteDetail.h"
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/shell/PennwickWindow.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QFile>

#include <unistd.h>

using namespace pennwick;
using namespace pennwick::journeys;

namespace noteKindsJourney {

// The file takes no writes, also from root (who ignores permission bits): immutable.
bool makeReadOnly(const QString& path)
{
    // For an ordinary user the permission bits are enough. For root the result is true only if
    // chattr ran and ended with 0, so a missing tool or a file system without the flag gives false
    // and the caller can skip its test.
    if (::geteuid() != 0)
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

void makeWritable(const QString& path)
{
    // The flag has to go first: while a file is immutable its permissions can't be changed, nor
    // can it be deleted, even by root.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Opens the note, shows it read and edited a few times, and leaves it as it was on disk.
void openAndToggle(Journey& j, const QString& file, const FolderSelection& folder)
{
    SCOPED_TRACE(file.toStdString());
    // Taken before the note is clicked, as the measure for the comparison at the end.
    const QByteArray bytes = j.read(file);
    j.clickFolder(folder);
    j.clickNote(file);
    // Either outcome ends the wait, because the callers also pass notes that can't be read, such
    // as Latin.md; those skip the switching of modes and are only checked for unchanged bytes.
    ASSERT_TRUE(Journey::waitFor([&] {
        const auto kind = j.model().openNote().state().kind();
        return kind == OpenNote::State::Kind::open || kind == OpenNote::State::Kind::failed;
    })) << "the note neither opened nor failed";
    if (j.model().openNote().state().kind() == OpenNote::State::Kind::open) {
        ASSERT_TRUE(j.waitOpen(file));
        // An even number of switches ends in the mode it began with: edit, read, edit, read, edit.
        // An odd number would fail the check for edit mode below.
        for (int round = 0; round < 4; ++round)
            ASSERT_TRUE(j.toggleMode()) << "round " << round;
        EXPECT_EQ(j.model().openNote().mode(), NoteMode::edit);
    }
    // Gives a late write the time to happen, so that the comparison would catch it.
    Journey::settle();
    EXPECT_EQ(j.read(file), bytes) << "only looking changed the file";
}

TEST(NoteKindsJourney, NotesWithoutPicturesOpenInBothModesUnchanged)
{
    Journey j(projectOfEveryKind());
    const FolderSelection root = FolderSelection::folder(FolderPath::root());
    for (const char* file : {"Trip.md", "Windows.md", "Latin.md", "Large.md"})
        openAndToggle(j, QString::fromUtf8(file), root);
    // A note in the trash is reached through the trash selection and not through a folder
    // selection for its path.
    openAndToggle(j, QStringLiteral(".trash/Gone.md"), FolderSelection::trash());
    j.shot(QStringLiteral("journey-note-kinds"));
}

TEST(NoteKindsJourney, ANoteThatIsNotUtf8IsShownAsNotReadable)
{
    Journey j(projectOfEveryKind());
    j.clickNote(QStringLiteral("Latin.md"));
    EXPECT_TRUE(Journey::waitFor([&] { return j.model().openNote().state().kind() == OpenNote::State::Kind::failed; }));
    // The failed state must also leave the window without a text view, since typing there could
    // lead to a save.
    EXPECT_EQ(j.textView(), nullptr) << "no editor could save the note in another encoding";
}

TEST(NoteKindsJourney, AReadOnlyNoteTakesNoTyping)
{
    Journey j(projectOfEveryKind());
    const QString file = QStringLiteral("Trip.md");
    // Made read-only before the note is opened, so the program meets the file in that state from
    // the start.
    if (!makeReadOnly(j.pathOf(file)))
        GTEST_SKIP() << "this file system keeps no read-only files for root";
    const QByteArray bytes = j.read(file);
    ASSERT_TRUE(j.clickNoteAndWait(file));
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral("typed"));
    // Return and Undo are sent along with the letters because they change a text by other ways
    // than typed characters do.
    j.press(Qt::Key_Return);
    j.press(QKeySequence::Undo);
    EXPECT_FALSE(j.textView()->noteDocument()->text().contains(u"typed"));
    // Leaves the editor and comes back to it, so that a write tied to switching modes would show
    // in the bytes compared below.
    ASSERT_TRUE(j.toggleMode());
    ASSERT_TRUE(j.toggleMode());
    Journey::settle();
    EXPECT_EQ(j.read(file), bytes);
    makeWritable(j.pathOf(file));
}

TEST(NoteKindsJourney, PicturesOfManyShapesOpenInTheEditor)
{
    std::vector<ProjectFile> files = projectOfEveryKind();
    // The sizes go to the extremes of shape: 1 × 200 is 200 times as tall as wide, 3000 × 10 is
    // 300 times as wide as tall, and 1 × 1 is the smallest picture there is.
    const std::vector<std::pair<const char*, QSize>> shapes = {
        {"thin", {1, 200}}, {"flat", {3000, 10}}, {"dot", {1, 1}}, {"banner", {646, 84}}, {"square", {300, 300}}};
    for (const auto& [name, size] : shapes) {
        const QString title = QString::fromUtf8(name);
        // For "thin" this makes Shapes/thin.md with a link to Attachments/thin.png, which is
        // relative to the note's own folder; the picture is therefore added under
        // Shapes/Attachments.
        files.push_back({QStringLiteral("Shapes/") + title + QStringLiteral(".md"),
                         "# " + QByteArray(name) + "\n\n![" + name + "](Attachments/" + name + ".png)\n\ntext\n"});
        files.push_back({QStringLiteral("Shapes/Attachments/") + title + QStringLiteral(".png"),
                         png(size.width(), size.height())});
    }
    Journey j(files);
    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("Shapes"))));
    for (const auto& [name, size] : shapes) {
        SCOPED_TRACE(name);
        const QString file = QStringLiteral("Shapes/") + QString::fromUtf8(name) + QStringLiteral(".md");
        ASSERT_TRUE(j.clickNoteAndWait(file));
        ASSERT_TRUE(j.focusText());
        j.type(QStringLiteral(" end"));
        // The note ends in "text" and a newline, so typing at its end puts " end" on the empty
        // last line and the file holds "text\n end". Finding that on disk shows that the editor
        // both took the typing and saved it.
        EXPECT_TRUE(j.waitForFileContaining(file, "text\n end"));
    }
    j.shot(QStringLiteral("journey-picture-shapes"));
}

// A short note whose picture is taller than the pane: laying it out must settle. Also a
// picture narrower than the pane and taller than it (1 × 600) does.
TEST(NoteKindsJourney, ANoteWithAPictureTallerThanThePaneOpensInTheEditor)
{
    std::vector<ProjectFile> files = projectOfEveryKind();
    files.push_back(tallPictureNote());
    files.push_back(tallPicture());
    // The window is only 560 high, which keeps the pane low beside the tall picture. The typing
    // that follows has to reach the file, which it can't if the layout never comes to rest.
    Journey j(files, QSize(1024, 560));
    ASSERT_TRUE(j.clickNoteAndWait(tallPictureNote().path));
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral("x"));
    EXPECT_TRUE(j.waitForFileContaining(tallPictureNote().path, "x"));
}

TEST(NoteKindsJourney, AWidePictureOpensInTheEditorOfANarrowPane)
{
    std::vector<ProjectFile> files = projectOfEveryKind();
    files.push_back({QStringLiteral("Banner.md"), "# Banner\n\n![banner](Attachments/banner.png)\n"});
    files.push_back({QStringLiteral("Attachments/banner.png"), png(646, 84)});
    Journey j(files, QSize(760, 520));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Banner.md")));
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral("x"));
    EXPECT_TRUE(j.waitForFileContaining(QStringLiteral("Banner.md"), "x"));
}

// The reading view comes and goes on a note with pictures, and the program quits from it.
TEST(NoteKindsJourney, TheReadingViewOfANoteWithPicturesComesAndGoes)
{
    Journey j(projectOfEveryKind());
    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("Pictures"))));
    for (const char* file : {"Pictures/Wide.md", "Pictures/Small.md", "Pictures/Missing.md"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(j.clickNoteAndWait(QString::fromUtf8(file)));
        // Six switches bring the note back to the mode it opened in, so the next note in the loop
        // starts from the same mode.
        for (int round = 0; round < 6; ++round)
            ASSERT_TRUE(j.toggleMode()) << "round " << round;
    }
    // One switch more, so that the last note stands in the reading view when Ctrl+Q arrives.
    ASSERT_TRUE(j.toggleMode());
    j.press(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(j.window().isVisible());
}

}  // namespace noteKindsJourney
