/*
 * Checks the JSON that a dragged item travels as, by encoding items, comparing with literal JSON
 * and decoding them again. Refusals are covered as thoroughly as successes: malformed payloads and
 * paths that could point outside the project must not decode. The last test does the same for
 * lists, where one bad entry fails the whole list.
 */
#include "core/organizing/DraggedItem.h"
#include "testing/ProjectPaths.h"
#include "testing/ProjectPrinters.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace draggedItemTest {

// Text that does not parse yields an empty object, so a typing mistake in an expected literal
// shows up as a failed comparison.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

TEST(DraggedItem, TravelsAsTheKeyedJsonOfItsItem)
{
    // Objects are compared rather than bytes, so the order of members does not matter.
    EXPECT_EQ(DraggedItem{noteItem("Ideas/Plans/Trip.md")}.toJson(),
              object(R"({"id": {"note": {"_0": {"folder": {"components": ["Ideas", "Plans"]}, "filename": "Trip.md"}}}})"));
    EXPECT_EQ(DraggedItem{noteItem("Inbox.md")}.toJson(),
              object(R"({"id": {"note": {"_0": {"folder": {"components": []}, "filename": "Inbox.md"}}}})"));
    EXPECT_EQ(DraggedItem{folderItem("Ideas")}.toJson(), object(R"({"id": {"folder": {"_0": {"components": ["Ideas"]}}}})"));

    for (const ProjectItem& item : {noteItem("Ideas/Plans/Trip.md"), noteItem("Inbox.md"), folderItem("Ideas"),
                                    folderItem("")}) {
        const auto back = DraggedItem::decode(DraggedItem{item}.encoded());
        // Stops the test here on failure, because the next line dereferences the result.
        ASSERT_TRUE(back) << item.description().toStdString();
        EXPECT_EQ(back->id, item);
    }
    // Members are found by name.
    EXPECT_EQ(DraggedItem::decode(R"({"id": {"note": {"_0": {"filename": "a.md", "folder": {"components": []}}}}})")->id,
              noteItem("a.md"));
}

TEST(DraggedItem, RefusesPayloadsThatAreMalformedOrLeaveTheProject)
{
    const std::vector<const char*> refused = {
        "",
        "not json",
        "[]",
        "{}",
        R"({"item": {"folder": {"_0": {"components": []}}}})",
        R"({"id": {}})",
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
        EXPECT_FALSE(DraggedItem::decode(json)) << json;
    // Each half would decode on its own, so the two keys together are the reason for the refusal.
    const auto both = DraggedItem::decode(
        R"({"id": {"note": {"_0": {"folder": {"components": []}, "filename": "a.md"}}, "folder": {"_0": {"components": []}}}})");
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().description, "Invalid number of keys found, expected one.");
}

TEST(DraggedItem, SeveralItemsTravelTogetherAndOneBrokenPayloadFailsThemAll)
{
    const std::vector<ProjectItem> items{noteItem("A/x.md"), folderItem("B"), noteItem("y.md")};
    // The vectors are compared in order, so the items must come back in the sequence they were
    // given.
    EXPECT_EQ(DraggedItem::decodeAll(DraggedItem::encodeAll(items)).value(), items);
    // A single item's payload, not wrapped in an array, is accepted as a list of one.
    EXPECT_EQ(DraggedItem::decodeAll(DraggedItem{noteItem("x.md")}.encoded()).value(), std::vector{noteItem("x.md")});
    EXPECT_TRUE(DraggedItem::decodeAll("[]").value().empty());
    // In the last row the second entry is valid, yet the broken first one makes the whole list
    // fail instead of being skipped. "{}" fails too, as it is neither an array nor an item.
    for (const char* json : {"", "not json", "{}", "[1]", "[{}]",
                             R"([{"id":{}},{"id":{"note":{"_0":{"filename":"y.md","folder":{"components":[]}}}}}])"})
        EXPECT_FALSE(DraggedItem::decodeAll(json)) << json;
}

}  // namespace draggedItemTest
