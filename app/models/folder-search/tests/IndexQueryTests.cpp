/*
 * Checks the exact text of a query in the order it is built: the escaping of one word, the clause
 * around it, then the joining of clauses. Escaping and joining are driven by tables that pair an
 * input with its expected result, so a new case there needs only a new row.
 */
#include "app/models/folder-search/IndexQuery.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

struct EscapeCase {
    const char16_t* word;
    const char16_t* escaped;
};

class IndexEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(IndexEscaping, PutsABackslashBeforeEachSpecialCharacterAndDropsNothing)
{
    EXPECT_EQ(IndexQuery::escaped(QString::fromUtf16(GetParam().word)), QString::fromUtf16(GetParam().escaped));
}

// The word made of all four special characters grows from four characters to eight, while the
// accented letters, the space and the colon pass unchanged.
INSTANTIATE_TEST_SUITE_P(Words, IndexEscaping,
                         testing::Values(EscapeCase{u"plain", u"plain"}, EscapeCase{u"a\"b*", u"a\\\"b\\*"},
                                         EscapeCase{u"why?", u"why\\?"}, EscapeCase{u"C:\\dir", u"C:\\\\dir"},
                                         EscapeCase{u"caf\u00e9 \u00df", u"caf\u00e9 \u00df"},
                                         EscapeCase{u"\\\"*?", u"\\\\\\\"\\*\\?"}, EscapeCase{u"", u""}));

TEST(IndexQuery, TermClauseMatchesWordStartsOfTextAndNameWithTheEscapedWord)
{
    // The typed asterisk comes out behind a backslash and the wildcard follows it bare, hence the
    // two in a row.
    EXPECT_EQ(IndexQuery::termClause(u"a\"b*"),
              QStringLiteral("(kMDItemTextContent == \"a\\\"b\\**\"cdw || kMDItemFSName == \"a\\\"b\\**\"cdw)"));
    EXPECT_EQ(IndexQuery::termClause(u"trip"),
              QStringLiteral("(kMDItemTextContent == \"trip*\"cdw || kMDItemFSName == \"trip*\"cdw)"));
}

struct PredicateCase {
    std::vector<QString> words;
    IndexMatch match;
    // Empty where there is nothing to ask, which differs from an empty query text.
    std::optional<QString> predicate;
};

class IndexPredicate : public testing::TestWithParam<PredicateCase> {};

TEST_P(IndexPredicate, JoinsTheClausesForTheMatch)
{
    EXPECT_EQ(IndexQuery::predicate(GetParam().words, GetParam().match), GetParam().predicate);
}

// Written out in full and not made with termClause, so the expected text does not come from the
// code under test.
const QString trip = QStringLiteral("(kMDItemTextContent == \"trip*\"cdw || kMDItemFSName == \"trip*\"cdw)");
const QString plan = QStringLiteral("(kMDItemTextContent == \"plan*\"cdw || kMDItemFSName == \"plan*\"cdw)");
// The extensions are sorted, so markdown stands before md.
const QString noteFiles = QStringLiteral("kMDItemFSName == \"*.markdown\"c || kMDItemFSName == \"*.md\"c");

// The same two words differ only in the operator between the clauses, and a single word gives one
// clause with no operator.
INSTANTIATE_TEST_SUITE_P(
    Matches, IndexPredicate,
    testing::Values(PredicateCase{{QStringLiteral("trip"), QStringLiteral("plan")}, IndexMatch::allWords, trip + QStringLiteral(" && ") + plan},
                    PredicateCase{{QStringLiteral("trip"), QStringLiteral("plan")}, IndexMatch::anyWord, trip + QStringLiteral(" || ") + plan},
                    PredicateCase{{QStringLiteral("trip")}, IndexMatch::allWords, trip},
                    PredicateCase{{}, IndexMatch::allWords, std::nullopt},
                    PredicateCase{{}, IndexMatch::anyWord, std::nullopt},
                    // The probe asks for note files whatever the words.
                    PredicateCase{{}, IndexMatch::noteFiles, noteFiles},
                    PredicateCase{{QStringLiteral("trip")}, IndexMatch::noteFiles, noteFiles}));

}  // namespace
