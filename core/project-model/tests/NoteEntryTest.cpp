/*
 * Checks the values a note entry is made of: colors read from numbers and JSON, previews, and the
 * equality and hash of entries. Text is compared by canonical form, yet a preview has to give back
 * the very code units it was made with.
 */
#include "core/project-model/NoteEntry.h"
#include "testing/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pennwick;

// The two readings treat a number out of range differently: 8 as a label gives no color, 8 as a
// raw value gives no result.
TEST(NoteColor, ReadsLabelNumbersAndRawNumbers)
{
    EXPECT_EQ(NoteColors::fromLabel(7), NoteColor::orange);
    EXPECT_EQ(NoteColors::fromLabel(0), NoteColor::none);
    EXPECT_EQ(NoteColors::fromLabel(8), NoteColor::none);
    EXPECT_EQ(NoteColors::fromLabel(-1), NoteColor::none);
    EXPECT_EQ(NoteColors::fromRaw(6), NoteColor::red);
    EXPECT_FALSE(NoteColors::fromRaw(8));
    EXPECT_FALSE(NoteColors::fromRaw(-1));
    for (NoteColor c : NoteColors::allCases())
        EXPECT_EQ(NoteColors::fromRaw(NoteColors::raw(c)), c);
}

TEST(NoteColor, DecodesOnlyTheEightLabelNumbers)
{
    for (NoteColor c : NoteColors::allCases())
        EXPECT_EQ(*NoteColors::fromJson(NoteColors::toJson(c)), c);
    // Nothing is rounded or converted: 2.5 does not become 2, and the string "2" is not a number.
    const QJsonValue refused[] = {QJsonValue(8), QJsonValue(-1), QJsonValue(2.5), QJsonValue(u"2"_qs),
                                  QJsonValue()};
    for (const QJsonValue& v : refused)
        EXPECT_FALSE(NoteColors::fromJson(v)) << QJsonDocument(QJsonArray{v}).toJson().toStdString();
}

TEST(NoteEntry, CreationDefaultsToModificationAndEveryFieldCounts)
{
    const NotePath path({}, u"a.md"_qs);
    const Instant t = Instant::fromSeconds(1'700'000'000);
    // Made without a creation date, which then takes the modification date.
    const NoteEntry entry(path, t, std::nullopt, NotePreview::text(u"x"_qs), NoteColor::red);
    EXPECT_EQ(entry.created, t);
    EXPECT_EQ(entry.id(), path);

    const NoteEntry same(path, t, t, NotePreview::text(u"x"_qs), NoteColor::red);
    EXPECT_EQ(entry, same);
    EXPECT_EQ(entry.hash(), same.hash());

    // Each entry differs from the first in a single field, so a field left out of the comparison
    // makes its row fail.
    const NoteEntry differing[] = {
        {NotePath({}, u"b.md"_qs), t, t, NotePreview::text(u"x"_qs), NoteColor::red},
        // one nanosecond is a change
        {path, t + Duration{1}, t, NotePreview::text(u"x"_qs), NoteColor::red},
        {path, t, t + Duration{1}, NotePreview::text(u"x"_qs), NoteColor::red},
        {path, t, t, NotePreview::text(u"y"_qs), NoteColor::red},
        {path, t, t, NotePreview::cloudOnly(), NoteColor::red},
        {path, t, t, NotePreview::text(u"x"_qs), NoteColor::none},
    };
    for (const NoteEntry& other : differing)
        EXPECT_NE(entry, other);
}

TEST(NotePreview, ComparesByCaseAndCanonicalText)
{
    EXPECT_EQ(NotePreview::text(u"Caf\u00e9"_qs), NotePreview::text(u"Cafe\u0301"_qs));
    EXPECT_EQ(NotePreview::text(u"Caf\u00e9"_qs).hash(), NotePreview::text(u"Cafe\u0301"_qs).hash());
    // An empty excerpt is still a text preview, distinct from one whose note is only in the cloud.
    EXPECT_NE(NotePreview::text({}), NotePreview::cloudOnly());
    EXPECT_NE(NotePreview::cloudOnly(), NotePreview::unreadable());
    EXPECT_EQ(NotePreview::unreadable(), NotePreview::unreadable());
}

TEST(NotePreview, GivesBackTheExcerptItWasMadeWith)
{
    // The lone surrogates are not valid Unicode, so a round trip through a strict encoding would
    // replace them.
    const QString cases[] = {
        {},
        u"plain words"_qs,
        u"Caf\u00e9 \u00df \u0394\u03ad\u03bb\u03c4\u03b1 \u65e5\u8a18 \u2026"_qs,
        u"a \U0001F600 astral, e\u0301 combined"_qs,
        QStringView(u"a lone \xD800 surrogate").toString(),
        QStringView(u"\xDC00 at the start and at the end \xD83D").toString(),
    };
    for (const QString& excerpt : cases) {
        SCOPED_TRACE(excerpt.toStdString());
        const NotePreview preview = NotePreview::text(excerpt);
        EXPECT_EQ(preview.excerpt().size(), excerpt.size());
        // QString compares code units, so this is stricter than comparing previews, which would
        // accept another spelling of the accent.
        EXPECT_TRUE(preview.excerpt() == excerpt);
        EXPECT_EQ(preview, NotePreview::text(excerpt));
        EXPECT_EQ(preview.hash(), NotePreview::text(excerpt).hash());
    }
}
