#include "core/text/FoldedText.h"

#include "core/text/Text.h"

#include <algorithm>
#include <array>

namespace pennwick::text {
namespace {

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Latin letters with accents fill most non-ASCII text; their folds are computed once.
constexpr char16_t cachedFirst = 0x80;
constexpr char16_t cachedEnd = 0x250;

const std::array<QString, cachedEnd - cachedFirst>& latinFolds()
{
    static const auto table = [] {
        std::array<QString, cachedEnd - cachedFirst> t;
        for (char16_t c = cachedFirst; c < cachedEnd; ++c)
            t[c - cachedFirst] = foldCaseDiacritics(QStringView(&c, 1));
        return t;
    }();
    return table;
}

void appendFoldedCharacter(QStringView character, QString& out)
{
    if (character.size() == 1) {
        const char16_t c = character[0].unicode();
        if (c < cachedFirst) {
            out.append(QChar(asciiLower(c)));
            return;
        }
        if (c < cachedEnd) {
            out.append(latinFolds()[c - cachedFirst]);
            return;
        }
    }
    out.append(foldCaseDiacritics(character));
}

// ASCII without a CR LF pair: every unit is a character of its own and folds to one
// unit.
bool foldsUnitForUnit(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80 || (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n'))
            return false;
    }
    return true;
}

}  // namespace

FoldedText::FoldedText(QString source) : source_(std::move(source))
{
    const QStringView s = source_;
    if (foldsUnitForUnit(s)) {
        folded_.resize(s.size());
        char16_t* out = reinterpret_cast<char16_t*>(folded_.data());
        for (qsizetype i = 0; i < s.size(); ++i)
            out[i] = asciiLower(s[i].unicode());
        return;
    }

    folded_.reserve(s.size());
    forEachCharacter(s, [&](qsizetype start, qsizetype end) {
        sourceStarts_.push_back(start);
        foldedStarts_.push_back(folded_.size());
        appendFoldedCharacter(s.mid(start, end - start), folded_);
    });
    sourceStarts_.push_back(s.size());
    foldedStarts_.push_back(folded_.size());
}

qsizetype FoldedText::characterCount() const
{
    return foldedStarts_.empty() ? source_.size() : static_cast<qsizetype>(foldedStarts_.size()) - 1;
}

std::optional<qsizetype> FoldedText::characterStartingAt(qsizetype offset) const
{
    if (offset < 0 || offset >= folded_.size())
        return std::nullopt;
    if (foldedStarts_.empty())
        return offset;
    // The last character that starts here: those before it fold to nothing.
    const auto last = std::upper_bound(foldedStarts_.begin(), foldedStarts_.end() - 1, offset);
    if (last == foldedStarts_.begin() || *(last - 1) != offset)
        return std::nullopt;
    return static_cast<qsizetype>(last - foldedStarts_.begin()) - 1;
}

bool FoldedText::isBoundary(qsizetype offset) const
{
    if (offset == folded_.size())
        return true;
    return characterStartingAt(offset).has_value();
}

qsizetype FoldedText::sourceStart(qsizetype index) const
{
    return sourceStarts_.empty() ? index : sourceStarts_[static_cast<size_t>(index)];
}

}  // namespace pennwick::text
