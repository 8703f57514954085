/*
 * Checks the drag payload from its exact JSON and the way back, through the payloads that are
 * refused, to the drops that are accepted. The DraggedItem tests need no project. The Drops
 * fixture opens a small one and asks ProjectDrop with the harness's check and library state, so
 * those answers depend on the notes and folders opened here and on whether a write is still
 * running.
 */
#include "app/organizer/ProjectItemDrag.h"
#include "app/organizer/tests/OrganizerHarness.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace dragTest {

TEST(DraggedItem, TravelsAsTheKeyedJsonOfItsItem)
{
    // Both sides are parsed and compared as objects, so spacing and the order of members do not
    // matter.
    const QJsonObject noteJson = QJsonDocument::fromJson(ProjectItemDrag::encode(noteItem("Ideas/Plans/Trip.md"))).object();
    EXPECT_EQ(noteJson, QJsonDocument::fromJson(R"({"id": {"note": {"_0": {"folder": {"components": ["Ideas", "Plans"]},
                                                  "filename": "Trip.md"}}}})").object());
    // A note directly in the project folder has an empty components array; the member is not left
    // out.
    const QJsonObject rootNote = QJsonDocument::fromJson(ProjectItemDrag::encode(noteItem("Inbox.md"))).object();
    EXPECT_EQ(rootNote, QJsonDocument::fromJson(R"({"id": {"note": {"_0": {"folder": {"components": []},
                                                  "filename": "Inbox.md"}}}})").object());
    const QJsonObject folderJson = QJsonDocument::fromJson(ProjectItemDrag::encode(folderItem("Ideas"))).object();
    EXPECT_EQ(folderJson, QJsonDocument::fromJson(R"({"id": {"folder": {"_0": {"components": ["Ideas"]}}}})").object());

    // The empty path is the project folder. It survives the round trip, although it is refused
    // below as an item to move.
    for (const ProjectItem& item : {noteItem("Ideas/Plans/Trip.md"), noteItem("Inbox.md"), folderItem("Ideas"),
                                    folderItem("")}) {
        const auto back = ProjectItemDrag::decode(ProjectItemDrag::encode(item));
        // Stops the test before a failed result is read as an item.
        ASSERT_TRUE(back) << item.description().toStdString();
        EXPECT_EQ(*back, item);
    }
    // Members are found by name.
    EXPECT_EQ(*ProjectItemDrag::decode(R"({"id": {"note": {"_0": {"filename": "a.md", "folder": {"components": []}}}}})"),
              noteItem("a.md"));
}

TEST(DraggedItem, RefusesPayloadsThatAreMalformedOrLeaveTheProject)
{
    // The rows go from text that is no JSON, over wrong shapes such as no key, two keys and
    // missing or mistyped members, to payloads of the right shape with a bad name. In that last
    // group only the name can cause the refusal: "..", "a/b" or one holding a null character, for
    // example.
    const std::vector<const char*> refused = {
        R"(not json)",
        R"({})",
        R"({"id": {}})",
        R"({"id": {"note": {"_0": {"folder": {"components": []}, "filename": "a.md"}}, "folder": {"_0": {"components": []}}}})",
        R"({"id": {"folder": {"_0": {"components": []}}, "extra": 1}})",
        R"({"id": {"note": {}}})",
        R"({"id": {"note": {"_0": {"filename": "a.md"}}}})",
        R"({"id": {"note": {"_0": {"folder": {"components": []}}}}})",
        R"({"id": {"folder": {"_0": {}}}})",
        R"({"id": {"folder": {"_0": {"components": "A"}}}})",
        R"({"id": {"folder": {"_0": {"components": [1]}}}})",
        R"({"id": {"folder": {"_0": {"components": [".."]}}}})",
        R"({"id": {"folder": {"_0": {"components": ["."]}}}})",
        R"({"id": {"folder": {"_0": {"components": [""]}}}})",
        R"({"id": {"folder": {"_0": {"components": ["a/b"]}}}})",
        R"({"id": {"folder": {"_0": {"components": ["a\u0000b"]}}}})",
        R"({"id": {"note": {"_0": {"folder": {"components": []}, "filename": "../x.md"}}}})",
        R"({"id": {"note": {"_0": {"folder": {"components": []}, "filename": ".."}}}})",
    };
    for (const char* json : refused)
        EXPECT_FALSE(ProjectItemDrag::decode(json)) << json;
    // A refusal alone does not tell which rule applied. Both keys here are valid by themselves, so
    // the message has to be the one about their number.
    const auto both = ProjectItemDrag::decode(
        R"({"id": {"note": {"_0": {"folder": {"components": []}, "filename": "a.md"}}, "folder": {"_0": {"components": []}}}})");
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().description, "Invalid number of keys found, expected one.");
}

TEST(DraggedItem, OnlyThisProcesssDragsNameTheirItems)
{
    const std::vector<ProjectItem> items = {noteItem("A/x.md"), noteItem("y.md")};
    const auto ours = ProjectItemDrag::mimeData(items);
    EXPECT_EQ(ProjectItemDrag::localItems(ours.get()), items);

    // The payload bytes are those of our own drag, so only the mark can make the difference: first
    // it is missing, then it is another one.
    QMimeData foreign;
    foreign.setData(ProjectItemDrag::mimeType(), ours->data(ProjectItemDrag::mimeType()));
    EXPECT_FALSE(ProjectItemDrag::localItems(&foreign));
    foreign.setData(ProjectItemDrag::processMimeType(), "another-process");
    EXPECT_FALSE(ProjectItemDrag::localItems(&foreign));
    EXPECT_FALSE(ProjectItemDrag::localItems(nullptr));
}

class Drops : public OrganizerHarness {
protected:
    void SetUp() override
    {
        OrganizerHarness::SetUp();
        // Folder A has a subfolder and B lies beside it, which gives the cases a move up, a move
        // sideways and a move into a folder's own subfolder.
        openProject({sample("", "Inbox"), sample("A", "One"), sample("A/Sub", "Two"), sample("B", "Three")});
    }
    bool accepts(const std::vector<ProjectItem>& items, const FolderSelection& target)
    {
        // The data carries this process's mark, so a refusal in these tests comes from the check
        // or the organizing rules.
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
    // Several notes may move together, even from different folders, but a folder moves alone: a
    // note with a folder and two folders are both refused. A folder target is also refused when
    // the note already lies there, as with A/One.md into A, or when a folder would end up inside
    // itself, as with A into A/Sub.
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
    // Holding the port keeps the colour write unfinished while the drop is asked about.
    port->hold();
    ASSERT_TRUE(organizer.setColor(NoteColor::red, {note("Inbox.md")}));
    EXPECT_FALSE(accepts({noteItem("Inbox.md")}, FolderSelection::folder(folder("B"))));
    port->release();
    // The write has to be over before the same drop is tried again. That it is then accepted shows
    // the running write was the reason for the refusal.
    settleWrites();
    EXPECT_TRUE(accepts({noteItem("Inbox.md")}, FolderSelection::folder(folder("B"))));

    // The same move was accepted just above, so here the missing mark alone decides.
    QMimeData foreign;
    foreign.setData(ProjectItemDrag::mimeType(), ProjectItemDrag::encode(noteItem("Inbox.md")));
    EXPECT_FALSE(ProjectDrop::accepts(&foreign, FolderSelection::folder(folder("B")), check, library.state()));
}

}  // namespace dragTest
