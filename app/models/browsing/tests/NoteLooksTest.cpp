/*
 * Checks the words and colours that stand for a note, and the messages shown in place of the
 * notes. The date tests build instants with at(), wrap them in a note with edited(), and hand
 * dateText the present, the locale and the zone as arguments, so the expected texts are fixed.
 * Most tests walk a table of cases, one row for each input and its expected look.
 */
#include "app/models/browsing/NoteLooks.h"

#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// The figures are wall-clock time in the zone given, so the same figures name different instants
// in different zones. They must make a valid date and time, as the result is unwrapped at once.
Instant at(const QTimeZone& zone, int y, int m, int d, int h, int min)
{
    return Instant::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min), zone)).value();
}

// Both times have the same type, so swapped arguments would still compile: modification comes
// first, creation second.
NoteEntry edited(Instant modified, Instant created)
{
    return NoteEntry(NotePath({}, QStringLiteral("a.md")), modified, created, NotePreview::text({}), NoteColor::none);
}

TEST(NoteLooks, DatesInTheLocaleAndZoneGiven)
{
    const QTimeZone berlin("Europe/Berlin");
    const Instant now = at(berlin, 2024, 3, 14, 10, 0);  // a Thursday
    struct Case {
        const char* locale;
        Instant modified;
        const char* text;
    };
    // Whole calendar days decide the form, not hours elapsed. The 14th is today and shows a time,
    // even 15:05 when now is 10:00. The 13th at 23:59 is only ten hours back, yet shows its
    // weekday. The 8th, six days back, still shows a weekday; the 7th, seven back, shows the date,
    // since its weekday would be today's.
    const Case cases[] = {
        {"en_US", at(berlin, 2024, 3, 14, 15, 5), "3:05\u202fPM"},
        {"de_DE", at(berlin, 2024, 3, 14, 15, 5), "15:05"},
        {"en_US", at(berlin, 2024, 3, 13, 23, 59), "Wednesday"},
        {"de_DE", at(berlin, 2024, 3, 8, 8, 0), "Freitag"},
        {"en_US", at(berlin, 2024, 3, 7, 8, 0), "03/7/2024"},
        {"de_DE", at(berlin, 2024, 3, 7, 8, 0), "7.03.2024"},
        {"en_GB", at(berlin, 2024, 3, 15, 8, 0), "15/03/2024"},  // a later day shows the date
    };
    for (const Case& c : cases) {
        const QString text = NoteTexts::dateText(edited(c.modified, c.modified), now, QLocale(c.locale), berlin);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.locale;
    }
}

TEST(NoteLooks, TheDayIsTheDayWhereTheUserIs)
{
    // 23:30 in New York is already the next day in Berlin.
    const QTimeZone newYork("America/New_York");
    // New York is four hours behind UTC on this date and Berlin one ahead, so now is 04:30 on the
    // 15th in Berlin. The note's 9:00 is 14:00 on the 14th there, which makes it yesterday's.
    const Instant now = at(newYork, 2024, 3, 14, 23, 30);
    const Instant modified = at(newYork, 2024, 3, 14, 9, 0);
    EXPECT_EQ(NoteTexts::dateText(edited(modified, modified), now, QLocale("en_US"), newYork), u"9:00\u202fAM");
    EXPECT_EQ(NoteTexts::dateText(edited(modified, modified), now, QLocale("en_US"), QTimeZone("Europe/Berlin")),
              u"Thursday");
}

TEST(NoteLooks, TheModificationDateShowsWhateverTheSort)
{
    const QTimeZone utc = QTimeZone::utc();
    const Instant now = at(utc, 2024, 3, 14, 12, 0);
    // The creation date lies years back, so using it by mistake would give a date instead of a
    // time.
    const NoteEntry entry = edited(at(utc, 2024, 3, 14, 11, 0), at(utc, 2020, 1, 1, 0, 0));
    EXPECT_EQ(NoteTexts::dateText(entry, now, QLocale("de_DE"), utc), u"11:00");
}

TEST(NoteLooks, Previews)
{
    struct Case {
        NotePreview preview;
        const char* text;
    };
    // Each line break becomes one space, so the blank line leaves two; outer spaces and markup
    // stay.
    const Case cases[] = {
        {NotePreview::text(QStringLiteral("one\ntwo\n\nthree")), "one two  three"},
        {NotePreview::text(QStringLiteral("  kept *as* written ")), "  kept *as* written "},
        {NotePreview::cloudOnly(), "In sync folder"},
        {NotePreview::unreadable(), "Can’t be read"},
    };
    for (const Case& c : cases) {
        NoteEntry entry = edited(Instant{}, Instant{});
        entry.preview = c.preview;
        EXPECT_EQ(NoteTexts::previewText(entry), QString::fromUtf8(c.text));
    }
}

TEST(NoteLooks, TintsByPlaceAndAppearance)
{
    struct Case {
        TintPlace place;
        TintAppearance appearance;
        double alpha;
    };
    const Case cases[] = {{TintPlace::row, TintAppearance::light, 0.18}, {TintPlace::row, TintAppearance::dark, 0.14},
                          {TintPlace::card, TintAppearance::light, 0.18}, {TintPlace::card, TintAppearance::dark, 0.14},
                          {TintPlace::note, TintAppearance::light, 0.10}, {TintPlace::note, TintAppearance::dark, 0.08}};
    for (const Case& c : cases) {
        const auto tint = NoteColorLooks::tint(c.place, c.appearance, NoteColor::blue);
        ASSERT_TRUE(tint);
        // The tolerance leaves room for alpha rounded to steps of 1/255, about 0.004, yet still
        // tells 0.10 from 0.08.
        EXPECT_NEAR(tint->alphaF(), c.alpha, 0.005);
        // rgb() leaves alpha out, so this compares the colour alone.
        EXPECT_EQ(tint->rgb(), NoteColorLooks::color(NoteColor::blue)->rgb());
        EXPECT_EQ(NoteColorLooks::tint(c.place, c.appearance, NoteColor::none), std::nullopt);
    }
}

TEST(NoteLooks, ColourNames)
{
    const std::pair<NoteColor, const char*> cases[] = {
        {NoteColor::none, "No color"}, {NoteColor::gray, "Gray"},     {NoteColor::green, "Green"},
        {NoteColor::purple, "Purple"}, {NoteColor::blue, "Blue"},     {NoteColor::yellow, "Yellow"},
        {NoteColor::red, "Red"},       {NoteColor::orange, "Orange"},
    };
    for (const auto& [color, name] : cases) {
        EXPECT_EQ(NoteColorLooks::label(color), QString::fromUtf8(name));
        // The absence of a colour has a label but no colour value.
        EXPECT_EQ(NoteColorLooks::color(color).has_value(), color != NoteColor::none);
    }
}

}  // namespace

#include "app/models/browsing/ListMessages.h"

namespace {

TEST(ListMessages, WhatShowsInPlaceOfTheNotes)
{
    using Kind = ListMessageLook::Kind;
    struct Case {
        NoteListMessage message;
        Kind kind;
        const char* title;
        const char* symbol;
    };
    // The title for no results stays empty here because it needs the search words; noResultsTitle
    // makes it.
    const Case cases[] = {
        {NoteListMessage::loading, Kind::progress, "Reading the folder…", ""},
        {NoteListMessage::unreadable, Kind::unavailable, "This folder can’t be read", "exclamationmark.triangle"},
        {NoteListMessage::empty, Kind::unavailable, "No notes here yet", "doc.text"},
        {NoteListMessage::emptyTrash, Kind::unavailable, "The Trash is empty", "trash"},
        {NoteListMessage::searching, Kind::nothing, "", ""},
        {NoteListMessage::noResults, Kind::noResults, "", "magnifyingglass"},
    };
    for (const Case& c : cases) {
        const ListMessageLook look = ListMessages::look(c.message);
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.title, QString::fromUtf8(c.title));
        EXPECT_EQ(look.symbol, QString::fromUtf8(c.symbol));
    }
    EXPECT_EQ(ListMessages::look(NoteListMessage::unreadable).description,
              u"Check its permissions in the file manager. The other folders keep working as usual.");
    EXPECT_EQ(ListMessages::noResultsTitle(QStringLiteral("plan")), u"No Results for “plan”");
}

}  // namespace
