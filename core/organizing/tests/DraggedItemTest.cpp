#include "core/organizing/DraggedItem.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testpaths;

TEST(DraggedItem, TravelsAsJsonAndBack)
{
    const DraggedItem trip {ProjectItem::note(note("Ideas/Plans/Trip.md"))};
    const QByteArray json = trip.encoded();
    EXPECT_EQ(json,
              QByteArray(R"({"id":{"note":{"_0":{"filename":"Trip.md","folder":{"components":["Ideas","Plans"]}}}}})"));
    EXPECT_EQ(DraggedItem::decode(json).value(), trip);

    const DraggedItem root {ProjectItem::folder(folder(""))};
    EXPECT_EQ(DraggedItem::decode(root.encoded()).value(), root);
}

TEST(DraggedItem, BrokenPayloadsDoNotDecode)
{
    const char* const broken[] = {
        "",
        "[]",
        R"({"item":{"folder":{"_0":{"components":[]}}}})",
        R"({"id":{}})",
        R"({"id":{"folder":{"_0":{"components":[]}},"note":{"_0":{"filename":"a.md","folder":{"components":[]}}}}})",
        R"({"id":{"note":{"_0":{"folder":{"components":[]}}}}})",
        R"({"id":{"folder":{"_0":{"components":"Ideas"}}}})",
    };
    for (const char* json : broken)
        EXPECT_FALSE(bool(DraggedItem::decode(QByteArray(json)))) << json;
}

TEST(DraggedItem, SeveralItemsTravelTogetherAndBrokenOnesAreSkipped)
{
    const std::vector<ProjectItem> items {noteItem("A/x.md"), folderItem("B")};
    EXPECT_EQ(DraggedItem::decodeAll(DraggedItem::encodeAll(items)), items);
    EXPECT_EQ(DraggedItem::decodeAll(DraggedItem {noteItem("x.md")}.encoded()), std::vector {noteItem("x.md")});
    EXPECT_EQ(
        DraggedItem::decodeAll(R"([{"id":{}},{"id":{"note":{"_0":{"filename":"y.md","folder":{"components":[]}}}}}])"),
        std::vector {noteItem("y.md")});
    EXPECT_TRUE(DraggedItem::decodeAll("not json").empty());
}
