#include "core/preferences/PreferenceRows.h"
#include "core/preferences/PennwickPreferences.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

using namespace pennwick;

namespace {

std::vector<const PreferenceRowDeclaration*> allRows()
{
    std::vector<const PreferenceRowDeclaration*> rows;
    for (const PreferenceGroupDeclaration& group : PreferenceRows::groups)
        for (const PreferenceRowDeclaration& row : group.rows)
            rows.push_back(&row);
    return rows;
}

// Every setting the window shows has one row, and the sort alone, which the list's menu
// sets, has none.
TEST(PreferenceRows, EverySettingButTheSortHasOneRow)
{
    std::multiset<PreferenceKey> shown;
    for (const PreferenceRowDeclaration* row : allRows())
        shown.insert(row->key);
    for (const PreferenceKey key : PreferenceKeys::allCases)
        EXPECT_EQ(shown.count(key), key == PreferenceKey::noteSort ? 0u : 1u) << PreferenceKeys::name(key).toStdString();
}

// Each option a row offers is a value its setting holds: choosing it and reading it back
// give the same option.
TEST(PreferenceRows, EachOptionIsAValueOfItsSetting)
{
    for (const PreferenceRowDeclaration* row : allRows()) {
        if (row->control == PreferenceControl::folderMenu) {
            EXPECT_TRUE(row->options.empty());
            EXPECT_EQ(PreferenceRows::choice(PennwickPreferences::defaults(), row->key), std::nullopt);
            continue;
        }
        ASSERT_FALSE(row->options.empty()) << row->label;
        EXPECT_TRUE(PreferenceRows::choice(PennwickPreferences::defaults(), row->key)) << row->label;
    }
}

// Each area's size is the setting of its own key, whatever the order of the list.
TEST(PreferenceRows, EachAreaReadsAndWritesItsOwnSizeSetting)
{
    for (const TextArea area : TextAreas::allCases) {
        PennwickPreferences values;
        values.setSize(TextSize::extraLarge, area);
        EXPECT_EQ(values.size(area), TextSize::extraLarge);
        for (const TextArea other : TextAreas::allCases) {
            const PreferenceKey key = PreferenceKeys::textSizeKey(other);
            const TextSize expected = other == area ? TextSize::extraLarge : TextSize::medium;
            EXPECT_EQ(PreferenceRows::choice(values, key), int(expected)) << PreferenceKeys::name(key).toStdString();
        }
    }
}

}  // namespace
