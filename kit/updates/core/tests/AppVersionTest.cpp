/*
 * Pins down version parsing and ordering with tables of texts. The first test feeds parse() valid
 * and invalid spellings and checks the numbers and the kept text; the second runs pairs through
 * the comparison operators, which must agree with one expected sign.
 */
#include "kit/updates/core/AppVersion.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

TEST(AppVersion, ParsesOnlyDottedAsciiNumbers)
{
    struct Case { const char16_t* text; QList<int> parts; };
    const Case valid[] = {
        {u"1", {1}},
        {u"1.2", {1, 2}},
        {u"1.2.3.4", {1, 2, 3, 4}},
        {u"007", {7}},
        {u"999999", {999999}},
        {u"0.0.0.0", {0, 0, 0, 0}},
        {u"10.000001", {10, 1}},
    };
    for (const auto& c : valid) {
        const QString text = QString::fromUtf16(c.text);
        const auto v = AppVersion::parse(text);
        ASSERT_TRUE(v) << text.toStdString();
        EXPECT_EQ(v->parts(), c.parts) << text.toStdString();
        // The text survives as written: "007" has the part 7 but still reads back as "007".
        EXPECT_EQ(v->description(), text);
    }

    // The digit limit counts characters, not magnitude, so "0000001" fails with seven although its
    // value is 1. "1.2.3.4." fails on the part count: four parts are already held when the loop
    // comes round for the empty piece.
    const char16_t* invalid[] = {
        u"", u".", u"1.", u".1", u"1..2", u"1.2.3.4.5", u"1000000", u"0000001",
        u"v1.2", u"1.2 ", u" 1.2", u"+1", u"-1", u"1.2-beta", u"1.2\n", u"1,2",
        u"\u0661.\u0662",    // Arabic-Indic digits
        u"\uff11",           // a fullwidth one
        u"1\u0301",          // a digit with a combining mark
        u"1.2.3.4.",
    };
    for (const char16_t* text : invalid)
        EXPECT_FALSE(AppVersion::parse(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

TEST(AppVersion, OrdersByNumbersPaddedWithZeros)
{
    // Dereferenced unchecked, so each text in the table below must parse.
    const auto v = [](const char16_t* t) { return *AppVersion::parse(QString::fromUtf16(t)); };
    struct Case { const char16_t* a; const char16_t* b; int sign; };
    const Case cases[] = {
        {u"1.2", u"1.2.0", 0},
        {u"1.2", u"1.2.0.0", 0},
        {u"1.2", u"1.02", 0},
        {u"1.2", u"1.2.0.1", -1},
        {u"1.10", u"1.9", 1},
        {u"2", u"1.99.99", 1},
        {u"0.9", u"1", -1},
        {u"999999.999999.999999.999999", u"1000", 1},
    };
    for (const auto& c : cases) {
        const AppVersion a = v(c.a), b = v(c.b);
        const auto label = QString::fromUtf16(c.a).toStdString() + " vs " + QString::fromUtf16(c.b).toStdString();
        EXPECT_EQ(a == b, c.sign == 0) << label;
        EXPECT_EQ(a < b, c.sign < 0) << label;
        EXPECT_EQ(a > b, c.sign > 0) << label;
        EXPECT_EQ(a <= b, c.sign <= 0) << label;
        EXPECT_EQ(b < a, c.sign > 0) << label;  // and the other way round
    }
    // Equal versions keep their own texts.
    EXPECT_EQ(v(u"1.2").description(), u"1.2");
    EXPECT_EQ(v(u"1.2.0").description(), u"1.2.0");
}
