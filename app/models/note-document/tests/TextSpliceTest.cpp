#include "app/models/note-document/TextSplice.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

TEST(TextSplice, TheOneStretchThatDiffersAndWherePlacesGo)
{
    struct Case {
        const char* before;
        const char* after;
        TextSplice splice;
        qsizetype offset;
        qsizetype mapped;
    };
    const Case cases[] = {
        {"alpha\n", "alpha\nmore\n", {6, 0, 5}, 3, 3},             // appended: a place before stays
        {"alpha\n", "alpha\nmore\n", {6, 0, 5}, 6, 11},            // the end follows the text
        {"body", "title\nbody", {0, 0, 6}, 2, 8},                  // prepended: places move along
        {"one two three", "one 2 three", {4, 3, 1}, 9, 7},         // behind a shorter stretch
        {"one two three", "one 2 three", {4, 3, 1}, 6, 5},         // inside: as far as the new reaches
        {"same", "same", {4, 0, 0}, 2, 2},
        {"", "new", {0, 0, 3}, 0, 3},
        {"aaa", "aa", {2, 1, 0}, 3, 2},                            // a repeat is taken from the end
        {"a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x83" "b", {1, 2, 2}, 4, 4},  // whole characters: both units of a pair
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x83\xF0\x9F\x98\x80", {0, 0, 2}, 2, 4},
    };
    for (const Case& c : cases) {
        const QString before = QString::fromUtf8(c.before);
        const QString after = QString::fromUtf8(c.after);
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        const TextSplice splice = TextSplice::between(before, after);
        EXPECT_EQ(splice, c.splice);
        EXPECT_EQ(splice.map(c.offset), c.mapped);
    }
}

}  // namespace
