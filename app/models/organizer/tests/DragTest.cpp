/*
 * Tests what a drag carries and where it may be dropped. The first test works on mime data alone:
 * the mark, a strange mark, no data, and a payload that does not decode. The Drops fixture adds an
 * open project and sends items through the same packing as a real drag, so that the process check
 * passes and the organizing rules decide.
 */
#include "app/models/organizer/ProjectItemDrag.h"
#include "app/models/organizer/tests/OrganizerHarness.h"
#include "core/organizing/DraggedItem.h"

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace dragTest {

TEST(ProjectItemDrag, OnlyThisProcesssDragsNameTheirItems)
{
    const std::vector<ProjectItem> items = {noteItem("A/x.md"), noteItem("y.md")};
    const auto ours = ProjectItemDrag::mimeData(items);
    // Compares an optional with a plain vector, so it fails for an empty result as well as for
    // wrong or reordered items.
    EXPECT_EQ(ProjectItemDrag::localItems(ours.get()), items);

    QMimeData foreign;
    // The payload is a valid copy, so the missing mark alone must cause the refusal.
    foreign.setData(ProjectItemDrag::mimeType(), ours->data(ProjectItemDrag::mimeType()));
    EXPECT_FALSE(ProjectItemDrag::localItems(&foreign));
    foreign.setData(ProjectItemDrag::processMimeType(), "another-process");
    EXPECT_FALSE(ProjectItemDrag::localItems(&foreign));
    EXPECT_FALSE(ProjectItemDrag::localItems(nullptr));

    // Marked as ours, but with a payload that does not decode.
    auto broken = ProjectItemDrag::mimeData(items);
    // The folder component “..” is what must not be accepted from a payload.
    broken->setData(ProjectItemDrag::mimeType(), R"([{"id": {"folder": {"_0": {"components": [".."]}}}}])");
    EXPECT_FALSE(ProjectItemDrag::localItems(broken.get()));
}

class Drops : public OrganizerHarness {
protected:
    void SetUp() override
    {
        OrganizerHarness::SetUp();
        openProject({sample("", "Inbox"), sample("A", "One"), sample("A/Sub", "Two"), sample("B", "Three")});
    }
    bool accepts(const std::vector<ProjectItem>& items, const FolderSelection& target)
    {
        const auto data = ProjectItemDrag::mimeData(items);
        return ProjectDrop::accepts(data.get(), target, check, library.state());
    }
};

TEST_F(Drops, AcceptOnlyMovesTheRulesWouldPlan)
{
    struct Case {
        const char* what;
        std::vector<ProjectItem> items;
        FolderSelection target;
        bool accepted;
    };
    const auto into = [](const char* path) { return FolderSelection::folder(folder(path)); };
    // A drop may hold several notes or a single folder, and must change where something lies.
    // Mixed items, two folders, and targets that are not real folders are turned down, as is
    // anything that starts in the Trash.
    const std::vector<Case> cases = {
        {"notes into another folder", {noteItem("Inbox.md"), noteItem("A/One.md")}, into("B"), true},
        {"a folder into another folder", {folderItem("A")}, into("B"), true},
        {"a subfolder up to the project folder", {folderItem("A/Sub")}, into(""), true},
        {"a folder onto itself", {folderItem("A")}, into("A"), false},
        {"a folder into its subfolder", {folderItem("A")}, into("A/Sub"), false},
        {"a note where it lies", {noteItem("A/One.md")}, into("A"), false},
        {"a note and a folder", {noteItem("Inbox.md"), folderItem("B")}, into("A"), false},
        {"two folders", {folderItem("A/Sub"), folderItem("B")}, into(""), false},
        {"onto the Trash", {noteItem("Inbox.md")}, FolderSelection::trash(), false},
        {"onto All Notes", {noteItem("A/One.md")}, FolderSelection::allNotes(), false},
        {"out of the Trash", {noteItem(".trash/Old.md")}, into("A"), false},
        {"the project folder", {folderItem("")}, into("A"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accepts(c.items, c.target), c.accepted) << c.what;
}

TEST_F(Drops, AreRefusedWhileWritingAndFromAnotherProcess)
{
    port->hold();
    ASSERT_TRUE(organizer.setColor(NoteColor::red, {note("Inbox.md")}));
    // The same drop is accepted below once the write has settled, so the running write is the
    // reason for this refusal.
    EXPECT_FALSE(accepts({noteItem("Inbox.md")}, FolderSelection::folder(folder("B"))));
    port->release();
    settleWrites();
    EXPECT_TRUE(accepts({noteItem("Inbox.md")}, FolderSelection::folder(folder("B"))));

    QMimeData foreign;
    // There is no process mark, so localItems gives up before it looks at the payload.
    foreign.setData(ProjectItemDrag::mimeType(), DraggedItem{noteItem("Inbox.md")}.encoded());
    EXPECT_FALSE(ProjectDrop::accepts(&foreign, FolderSelection::folder(folder("B")), check, library.state()));
}

}  // namespace dragTest
