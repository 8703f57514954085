#include "core/project-model/SearchQuery.h"

#include "core/text/FoldedText.h"
#include "core/text/Text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pennwick {
namespace {

bool isLetterOrNumber(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    return text::isAlphabetic(c) || text::isNumeric(c);
}

bool isRemovedScalar(char32_t c) { return c == 0 || c == 0xFFFE || c == 0xFFFF; }

// Pieces between whitespace characters: characters whose first scalar is White_Space,
// so a combining mark on a space goes with it.
std::vector<QString> piecesBetweenWhitespace(QStringView s)
{
    std::vector<QString> pieces;
    QString piece;
    text::forEachCharacter(s, [&](qsizetype start, qsizetype end) {
        if (text::isWhiteSpace(text::scalarAt(s, start))) {
            if (!piece.isEmpty())
                pieces.push_back(std::exchange(piece, {}));
        } else {
            piece.append(s.mid(start, end - start));
        }
    });
    if (!piece.isEmpty())
        pieces.push_back(std::move(piece));
    return pieces;
}

QString withoutRemovedScalars(const QString& s)
{
    QString kept;
    kept.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        int units = 0;
        const char32_t c = text::scalarAt(s, i, &units);
        if (!isRemovedScalar(c))
            kept.append(QStringView(s).mid(i, units));
        i += units;
    }
    return kept;
}

bool isAsciiText(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c; }

// Whether folding turns every ASCII character into itself, upper case into lower, one
// unit for one: then a text of ASCII alone is its own fold but for letter case, and a
// scan of it finds what a search of its fold finds. Asked of the fold itself, once.
bool asciiFoldsToLowercase()
{
    static const bool holds = [] {
        for (char16_t c = 0; c < 0x80; ++c) {
            const QString folded = text::foldCaseDiacritics(QStringView(&c, 1));
            if (folded.size() != 1 || folded[0].unicode() != lowerAscii(c))
                return false;
        }
        return true;
    }();
    return holds;
}

// occursAtWordStart for a text of ASCII alone, without folding it: each character is one
// unit, and only CR LF is a character of two, which no word holds.
bool occursInAsciiAtWordStart(QStringView foldedWord, QStringView text)
{
    if (foldedWord.isEmpty() || !isAsciiText(foldedWord))
        return false;
    const qsizetype length = foldedWord.size();
    const char16_t first = foldedWord[0].unicode();
    for (qsizetype at = 0; at + length <= text.size(); ++at) {
        if (lowerAscii(text[at].unicode()) != first || (at > 0 && isLetterOrNumber(text[at - 1].unicode())))
            continue;
        qsizetype k = 1;
        while (k < length && lowerAscii(text[at + k].unicode()) == foldedWord[k].unicode())
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

// Where the text is cut into pieces that are folded and searched on their own: after a
// line feed past this many units. A break always follows a line feed, and no word holds
// one, so every occurrence lies within one piece, and there it is found exactly as in
// the whole fold; a word found early spares folding the rest of a long note.
constexpr qsizetype pieceUnits = 1024;

// One text of a note, folded only when it is not ASCII and a word is looked for in it,
// and then piece by piece, only as far as the first piece that holds the word.
class SearchedText {
public:
    explicit SearchedText(const QString& source)
        : source_(source), ascii_(asciiFoldsToLowercase() && isAsciiText(source))
    {
    }
    bool holds(const QString& foldedWord)
    {
        if (ascii_)
            return occursInAsciiAtWordStart(foldedWord, source_);
        // A word of ASCII is first looked for in the cheaper copy, which holds it
        // wherever the fold does.
        const bool asciiWord = isAsciiText(foldedWord);
        for (std::size_t i = 0; i < pieces_.size() || takePiece(); ++i) {
            Piece& piece = pieces_[i];
            if (asciiWord) {
                if (!piece.unitByUnit)
                    piece.unitByUnit = text::foldedUnitByUnit(QStringView(source_).mid(piece.start, piece.length));
                if (!piece.unitByUnit->contains(foldedWord))
                    continue;
            }
            if (!piece.folded)
                piece.folded.emplace(source_.mid(piece.start, piece.length));
            if (SearchWords::occursAtWordStart(foldedWord, *piece.folded))
                return true;
        }
        return false;
    }

private:
    struct Piece {
        qsizetype start;
        qsizetype length;
        std::optional<QString> unitByUnit;
        std::optional<text::FoldedText> folded;
    };
    bool takePiece()
    {
        const qsizetype start = pieces_.empty() ? 0 : pieces_.back().start + pieces_.back().length;
        if (start >= source_.size())
            return false;
        const qsizetype feed = start + pieceUnits < source_.size() ? source_.indexOf(u'\n', start + pieceUnits) : -1;
        const qsizetype end = feed < 0 ? source_.size() : feed + 1;
        pieces_.push_back({start, end - start, std::nullopt, std::nullopt});
        return true;
    }

    const QString& source_;
    bool ascii_;
    std::vector<Piece> pieces_;
};

}  // namespace

SearchQuery::SearchQuery(std::vector<QString> words) : words_(std::move(words))
{
    folded_.reserve(words_.size());
    for (const QString& w : words_)
        folded_.push_back(text::foldCaseDiacritics(w));
}

SearchQuery SearchQuery::parse(QStringView input)
{
    std::vector<QString> words;
    std::vector<QString> folded;
    for (const QString& piece : piecesBetweenWhitespace(input)) {
        QString word = withoutRemovedScalars(piece);
        if (word.isEmpty())
            continue;
        QString f = text::foldCaseDiacritics(word);
        if (std::find(folded.begin(), folded.end(), f) != folded.end())
            continue;
        words.push_back(std::move(word));
        folded.push_back(std::move(f));
    }
    SearchQuery q;
    q.words_ = std::move(words);
    q.folded_ = std::move(folded);
    return q;
}

bool SearchWords::occursAtWordStart(const QString& foldedWord, const text::FoldedText& text)
{
    if (foldedWord.isEmpty())
        return false;
    // Scripts written without spaces have no word starts to look for: "ノート" follows
    // other letters in most sentences that hold it, so there any occurrence counts.
    const bool anywhere = text::isOfScriptWithoutSpaces(text::scalarAt(foldedWord, 0));
    const QString& folded = text.folded();
    for (qsizetype from = 0;;) {
        const qsizetype at = folded.indexOf(foldedWord, from);
        if (at < 0)
            return false;
        // Only an occurrence that covers whole characters of the text counts; after
        // any other, the search goes on one character further.
        const std::optional<qsizetype> character = text.characterStartingAt(at);
        if (character && text.isBoundary(at + foldedWord.size())) {
            if (*character == 0 || anywhere)
                return true;
            if (!isLetterOrNumber(text::scalarAt(text.source(), text.sourceStart(*character - 1))))
                return true;
        }
        from = at + 1;
    }
}

bool SearchQuery::wordMatches(QStringView word, QStringView text)
{
    return SearchWords::occursAtWordStart(text::foldCaseDiacritics(word), text::FoldedText(text.toString()));
}

bool SearchQuery::matches(const QString& title, const QString& text) const
{
    if (words_.empty())
        return true;
    // The text, the long one, is looked at only when a word is not in the title.
    SearchedText searchedTitle(title);
    SearchedText searchedText(text);
    return std::all_of(folded_.begin(), folded_.end(),
                       [&](const QString& word) { return searchedTitle.holds(word) || searchedText.holds(word); });
}

bool SearchQuery::matchesTitle(const QString& title) const
{
    SearchedText searched(title);
    return std::all_of(folded_.begin(), folded_.end(), [&](const QString& word) { return searched.holds(word); });
}

bool SearchQuery::matches(const text::FoldedText& title, const text::FoldedText& text) const
{
    return std::all_of(folded_.begin(), folded_.end(), [&](const QString& word) {
        return SearchWords::occursAtWordStart(word, title) || SearchWords::occursAtWordStart(word, text);
    });
}

bool SearchWords::equal(const std::vector<QString>& a, const std::vector<QString>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QString& x, const QString& y) { return text::equal(x, y); });
}

bool operator==(const SearchQuery& a, const SearchQuery& b) { return SearchWords::equal(a.words_, b.words_); }

}  // namespace pennwick
