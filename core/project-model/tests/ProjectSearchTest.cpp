#include "core/project-model/ProjectSearch.h"
#include "core/project-model/Selection.h"
#include "core/text/FoldedText.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace std::string_view_literals;

namespace {

std::vector<QString> words(std::initializer_list<const char16_t*> list)
{
    std::vector<QString> result;
    for (const char16_t* w : list)
        result.push_back(QString::fromUtf16(w));
    return result;
}

const NotePath tripNote(FolderPath({u"A"_qs}), u"Trip.md"_qs);
const NotePath planNote(FolderPath({u"B"_qs}), u"Plan.md"_qs);

}  // namespace

TEST(SearchQuery, ParsesWordsAsTyped)
{
    struct Case {
        std::u16string_view text;
        std::vector<QString> expected;
    } cases[] = {
        {u"  Trip   plan ", words({u"Trip", u"plan"})},
        {u"Caf\u00e9 cafe CAFE", words({u"Caf\u00e9"})},
        {u"Stra\u00dfe STRASSE strasse", words({u"Stra\u00dfe"})},
        {u"   ", {}},
        {u"", {}},
        {u"one\ttwo\r\nthree\u00a0four\u3000five", words({u"one", u"two", u"three", u"four", u"five"})},
        {u"a\u0000b \uffff \ufffe\u0000 c\ufffed"sv, words({u"ab", u"cd"})},
        {u"x \u0301y", words({u"x", u"y"})},  // a mark on a space goes with the space
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchQuery::parse(QStringView(c.text)).words(), c.expected)
            << QStringView(c.text).toString().toStdString();

    EXPECT_EQ(SearchQuery::parse(u"Caf\u00e9 Stra\u00dfe").foldedWords(), words({u"cafe", u"strasse"}));
    EXPECT_FALSE(SearchQuery::parse(u" ").isActive());
    EXPECT_EQ(SearchQuery::parse(u"trip  plan"), SearchQuery::parse(u"trip plan "));
    EXPECT_NE(SearchQuery::parse(u"trip plan"), SearchQuery::parse(u"plan trip"));
}

struct WordCase {
    const char16_t* word;
    const char16_t* text;
    bool expected;
};

const WordCase wordCases[] = {
        {u"rep", u"Report", true},
        {u"rep", u"My report", true},
        {u"port", u"Report", false},
        {u"port", u"Report, port 8080", true},  // searched again past the first occurrence
        {u"port", u"port-wine", true},
        {u"port", u"my port", true},
        {u"port", u"", false},
        {u"ecole", u"\u00c9cole", true},
        {u"cafe", u"Caf\u00e9", true},
        {u"caf\u00e9", u"CAFE", true},
        {u"cafe", u"Cafe\u0301s", true},  // a decomposed accent folds with its letter
        {u"strasse", u"Stra\u00dfe", true},
        {u"\u00df", u"STRASSE", false},  // "ss" inside a word
        {u"\u00df", u"SS", true},
        {u"s", u"\u00df", false},  // half of a character is no match
        {u"\u03bf\u03b4\u03bf\u03c3", u"\u039f\u0394\u039f\u03a3", true},
        {u"ive", u"na\u00efve", false},  // after a letter with an accent
        {u"2024", u"a2024", false},      // after a letter
        {u"24", u"2024", false},         // after a number
        {u"2024", u"x-2024", true},
        {u"port", u"\U0001F600port", true},  // an emoji is neither letter nor number
        {u"port", u"a\r\nport", true},
        {u"port", u"\u0301port", true},
        {u"\u0301", u"e\u0301", false},  // a word that folds to nothing matches nothing
        {u"aa", u"baaa aa", true},
        {u"aa", u"baaa", false},
        // Scripts written without spaces match anywhere, whole characters only.
        {u"\u30ce\u30fc\u30c8", u"\u65b0\u3057\u3044\u30ce\u30fc\u30c8\u3092\u4f5c\u308b", true},  // ノート inside a sentence
        {u"\u7b14\u8bb0", u"\u8fd9\u662f\u6211\u7684\u7b14\u8bb0\u672c", true},                // 笔记 in Chinese
        {u"\u0e20\u0e32\u0e29\u0e32", u"\u0e40\u0e23\u0e35\u0e22\u0e19\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22", true},  // Thai
        {u"\u1785\u17c6", u"\u1780\u1785\u17c6\u178a", true},  // Khmer
        {u"\u30fc\u30c8", u"\u30ce\u30fc\u30c8", true},          // a mark shared by both kana
        {u"port", u"\u65e5\u672cport", false},                      // Latin words keep word starts
        {u"\uac00\ub098", u"\ub2e4\uac00\ub098", false},         // Korean is written with spaces
        // Texts of ASCII alone, which a search matches without folding them.
        {u"port", u"PORT", true},
        {u"port", u"x_port", true},      // an underscore is neither letter nor number
        {u"port", u"9port", false},
        {u"port", u"\tport\x01", true},
        {u"port", u"\x01port", true},
        {u"port", u"repor", false},
        {u"portal", u"port", false},
        {u"st", u"ST", true},
        {u"caf\u00e9", u"the cafe", true},
        {u"\u00e9", u"e", true},
        {u"\u65e5", u"day", false},
        // Texts with other characters, where a word of ASCII is looked for first in a
        // copy folded unit by unit.
        {u"zebra", u"\u65e5 ze\u0301bra", true},   // a mark inside the word
        {u"zebra", u"\u65e5 z\u00e9bra", true},
        {u"fine", u"\u65e5 \ufb01ne", true},         // a ligature of two letters
        {u"strasse", u"\u041c STRA\u1e9eE", true},   // a capital sharp s
        {u"iz", u"\u0130z", true},                    // a capital I with a dot
        {u"port", u"\U0001F600 p\U0001F600ort", false},
        {u"port", u"\u0416port", false},               // after a Cyrillic letter
        {u"port", u"\u0416 Port", true},
        {u"ae", u"\u00c6", false},                      // a letter of its own
};

TEST(SearchQuery, WordsMatchAtWordStarts)
{
    for (const WordCase& c : wordCases)
        EXPECT_EQ(SearchQuery::wordMatches(c.word, c.text), c.expected)
            << QString::fromUtf16(c.word).toStdString() << " in " << QString::fromUtf16(c.text).toStdString();
}

// A note's title and text are matched as the words are: a text folded or, when it is
// ASCII alone, scanned as it is.
TEST(SearchQuery, NotesMatchAsTheirWordsDo)
{
    for (const WordCase& c : wordCases) {
        const SearchQuery query(std::vector<QString>{QString::fromUtf16(c.word)});
        const QString text = QString::fromUtf16(c.text);
        const std::string shown = QString::fromUtf16(c.word).toStdString() + " in " + text.toStdString();
        EXPECT_EQ(query.matches(QString(), text), c.expected) << shown;
        EXPECT_EQ(query.matches(text, QString()), c.expected) << shown;
        EXPECT_EQ(query.matchesTitle(text), c.expected) << shown;
        const QString longer = u"Some words, "_qs + text;
        EXPECT_EQ(query.matches(u"Title"_qs, longer),
                  query.matches(text::FoldedText(u"Title"_qs), text::FoldedText(longer)))
            << shown;
    }
}

// A long text is folded piece by piece, cut after line feeds; whatever lies where, it
// matches as its whole fold does.
TEST(SearchQuery, LongTextsMatchAsTheirWholeFold)
{
    QString line = u"\u00dcber die Br\u00fccke, \u65e5\u8a18 und Stra\u00dfe. "_qs;
    QString filler;
    while (filler.size() < 3000)
        filler += line;
    const QString around[][2] = {
        {filler + u'\n', QString()},                          // just after a cut
        {filler + u"\r\n"_qs, u'\n' + filler},                 // after CR LF, text after it
        {filler, filler},                                      // in a line longer than a piece
        {filler + u"\nx"_qs, QString()},                       // after a letter, past a cut
        {filler.left(1023) + u'\n', u'\n' + filler},            // at the cut's edge
        {filler.left(1024) + u'\n' + filler + u'\n', QString()},  // in the second piece
    };
    for (const WordCase& c : wordCases)
        for (const auto& [before, after] : around) {
            const SearchQuery query(std::vector<QString>{QString::fromUtf16(c.word)});
            const QString text = before + QString::fromUtf16(c.text) + after;
            EXPECT_EQ(query.matches(u"Title"_qs, text),
                      query.matches(text::FoldedText(u"Title"_qs), text::FoldedText(text)))
                << QString::fromUtf16(c.word).toStdString() << " in " << QString::fromUtf16(c.text).toStdString()
                << " after " << before.size();
        }
    // Words of a query are each looked for from the start again.
    const SearchQuery both = SearchQuery::parse(u"stra\u00dfe zebra");
    EXPECT_FALSE(both.matches(u"Title"_qs, filler));
    EXPECT_TRUE(both.matches(u"Title"_qs, filler + u"\nZebra"_qs));
    EXPECT_TRUE(both.matches(u"Title"_qs, u"Zebra\n"_qs + filler));
}

TEST(SearchQuery, EveryWordMatchesTheTitleOrTheText)
{
    const SearchQuery query = SearchQuery::parse(u"trip plan");
    EXPECT_TRUE(query.matches(u"Plan"_qs, u"Notes on the trip"_qs));
    EXPECT_TRUE(query.matches(u"Trip plan"_qs, u""_qs));
    EXPECT_FALSE(query.matches(u"Trip"_qs, u"a trip"_qs));
    EXPECT_TRUE(query.matches(u"Planning"_qs, u"a trip"_qs));
    EXPECT_FALSE(query.matches(u"Explanation"_qs, u"a trip"_qs));
    EXPECT_TRUE(SearchQuery().matches(u"Anything"_qs, u""_qs));
    EXPECT_TRUE(query.matchesTitle(u"Trip plan"_qs));
    EXPECT_FALSE(query.matchesTitle(u"Plan"_qs));
}

TEST(ProjectSearch, KeepsHitsOnlyForTheCurrentQuery)
{
    ProjectSearch search;
    EXPECT_FALSE(search.query.isActive());
    search.settingText(u"trip");
    EXPECT_TRUE(search.isWaiting());

    search.receivingResults(words({u"trip"}), {tripNote}, OpenNoteText{planNote, u"A trip to the sea"_qs});
    ASSERT_TRUE(search.hits);
    EXPECT_EQ(search.hits->notes, std::unordered_set<NotePath>{tripNote});
    EXPECT_EQ(search.openNote, (ProjectSearch::OpenNoteMatch{planNote, true}));

    search.settingText(u" trip  ");  // same words: the answer stays
    EXPECT_TRUE(search.hits);

    search.settingText(u"trip plan");
    EXPECT_FALSE(search.hits);
    EXPECT_FALSE(search.openNote);

    search.receivingResults(words({u"trip"}), {tripNote}, std::nullopt);  // an older answer
    EXPECT_FALSE(search.hits);

    search.receivingResults(words({u"trip", u"plan"}), {}, OpenNoteText{tripNote, u"Nothing here"_qs});
    EXPECT_EQ(search.openNote, (ProjectSearch::OpenNoteMatch{tripNote, false}));  // the title has "trip" only
    search.receivingResults(words({u"trip", u"plan"}), {}, std::nullopt);
    EXPECT_FALSE(search.openNote);
}

TEST(ProjectSearch, SidebarRowWhileSearching)
{
    const FolderSelection a = FolderSelection::folder(FolderPath({u"A"_qs}));
    ProjectSearch idle;
    ProjectSearch searching;
    searching.settingText(u"trip");

    EXPECT_EQ(idle.unlessSearching(a), a);
    EXPECT_EQ(searching.unlessSearching(a), FolderSelection::allNotes());

    struct Case {
        const ProjectSearch& search;
        FolderSelection picked;
        std::optional<FolderSelection> expected;
    } cases[] = {
        {idle, a, std::nullopt},
        {idle, FolderSelection::trash(), FolderSelection::trash()},
        {searching, a, a},  // any folder ends the search
        {searching, FolderSelection::allNotes(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.search.changedSelection(c.picked, a), c.expected);
}

TEST(Selection, AfterSearch)
{
    const FolderPath A({u"A"_qs});
    const NotePath inA(A, u"a.md"_qs);
    const NotePath inA2(A, u"a2.md"_qs);
    const FolderSelection rootRow = FolderSelection::folder(FolderPath::root());
    struct Case {
        const char* why;
        bool hasWords;
        Selection selection;
        Selection expected;
    } cases[] = {
        {"still searching", true, Selection(FolderSelection::allNotes(), {inA, planNote}),
         Selection(FolderSelection::allNotes(), {inA, planNote})},
        {"a folder row stays", false, Selection(FolderSelection::folder(A), {inA}, inA),
         Selection(FolderSelection::folder(A), {inA}, inA)},
        {"notes of one folder", false, Selection(FolderSelection::allNotes(), {inA, inA2}),
         Selection(FolderSelection::folder(A), {inA, inA2})},
        {"notes of two folders", false, Selection(FolderSelection::allNotes(), {inA, planNote}), Selection(rootRow)},
        {"no notes", false, Selection(FolderSelection::allNotes()), Selection(rootRow)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Selection::afterSearch(c.hasWords, c.selection), c.expected) << c.why;
}
