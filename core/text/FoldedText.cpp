#include "core/text/FoldedText.h"

#include "core/text/Text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace pennwick::text {
namespace {

// Below U+0300 no character combines with another (no marks, joiners or prefixes), so
// two such units are two characters, except CR LF.
constexpr char16_t simpleEnd = 0x300;

// The folds of the characters below U+0300: `unit` when the fold is one unit (most
// are), otherwise 0 and the fold in `text`.
struct SimpleFolds {
    std::array<char16_t, simpleEnd> unit{};
    std::array<QString, simpleEnd> text;
};

const SimpleFolds& simpleFolds()
{
    // Worker threads compare names with it and may still be running while the program
    // ends: never destroyed.
    static const SimpleFolds* const table = [] {
        auto* t = new SimpleFolds;
        for (char16_t c = 0; c < simpleEnd; ++c) {
            t->text[c] = foldCaseDiacritics(QStringView(&c, 1));
            if (t->text[c].size() == 1)
                t->unit[c] = t->text[c][0].unicode();
        }
        return t;
    }();
    return *table;
}

// What a unit past the simple range folds to on its own: one unit, nothing (a mark), or
// more than one unit. Learnt once for each unit, by any thread: a race writes the same
// value twice.
struct UnitFold {
    enum class Kind { oneUnit, nothing, longer } kind;
    char16_t unit;
};

UnitFold unitFoldOf(char16_t c)
{
    constexpr std::uint32_t known = 1u << 16;
    constexpr std::uint32_t vanishes = 1u << 17;
    constexpr std::uint32_t longer = 1u << 18;
    static std::array<std::atomic<std::uint32_t>, 0x10000>* const folds = new std::array<std::atomic<std::uint32_t>, 0x10000>();
    std::atomic<std::uint32_t>& slot = (*folds)[c];
    std::uint32_t value = slot.load(std::memory_order_relaxed);
    if (!(value & known)) {
        const QString f = foldCaseDiacritics(QStringView(&c, 1));
        value = known | (f.size() == 1 ? f[0].unicode() : f.isEmpty() ? vanishes : longer);
        slot.store(value, std::memory_order_relaxed);
    }
    if (value & vanishes)
        return {UnitFold::Kind::nothing, 0};
    if (value & longer)
        return {UnitFold::Kind::longer, 0};
    return {UnitFold::Kind::oneUnit, char16_t(value & 0xFFFF)};
}

// The fold of a unit past the simple range when it is one unit too; 0 when it is not.
char16_t unitFold(char16_t c)
{
    const UnitFold f = unitFoldOf(c);
    return f.kind == UnitFold::Kind::oneUnit ? f.unit : 0;
}

// Whether a unit that is a whole code point, with these grapheme break classes, never
// joins a character before or after it: no rule keeps it with a neighbour unless that
// neighbour (or it) is a mark, a joiner, a prefix, a Hangul jamo or a regional
// indicator. Surrogates stand for code points not known here.
bool isPlainBreak(char16_t c)
{
    if (QChar::isSurrogate(c))
        return false;
    switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_CR:
    case U_GCB_LF:
        return true;
    default:
        return false;
    }
}

// Whether the unit at `i` is a character of its own, told from its neighbour alone.
bool standsAlone(QStringView s, qsizetype i)
{
    const char16_t c = s[i].unicode();
    if (i + 1 == s.size())
        return isPlainBreak(c);
    const char16_t next = s[i + 1].unicode();
    return !(c == u'\r' && next == u'\n') && isPlainBreak(c) && (next < simpleEnd || isPlainBreak(next));
}

// Character boundaries past the simple range, from ICU, which finds them lazily.
class CharacterBreaks {
public:
    explicit CharacterBreaks(QStringView s) : s_(s) {}
    ~CharacterBreaks()
    {
        if (text_)
            utext_close(text_);
    }
    CharacterBreaks(const CharacterBreaks&) = delete;
    CharacterBreaks& operator=(const CharacterBreaks&) = delete;

    qsizetype following(qsizetype i)
    {
        icu::BreakIterator* breaks = iterator();
        if (!breaks)
            return i + 1;
        if (!text_) {
            UErrorCode status = U_ZERO_ERROR;
            text_ = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(s_.utf16()), s_.size(), &status);
            breaks->setText(text_, status);
            if (U_FAILURE(status))
                return i + 1;
        }
        const int32_t next = breaks->following(static_cast<int32_t>(i));
        return next == icu::BreakIterator::DONE || next <= i ? s_.size() : next;
    }

private:
    // One iterator per thread: opening one costs more than a note's whole fold.
    static icu::BreakIterator* iterator()
    {
        thread_local std::unique_ptr<icu::BreakIterator> breaks = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            return U_SUCCESS(status) ? std::move(b) : nullptr;
        }();
        return breaks.get();
    }

    QStringView s_;
    UText* text_ = nullptr;
};

// Writes the fold into a buffer sized for the common case, growing it when folds
// lengthen the text.
class FoldWriter {
public:
    explicit FoldWriter(qsizetype expected) { out_.resize(expected); }

    qsizetype size() const { return size_; }
    void put(char16_t c)
    {
        if (size_ == out_.size())
            out_.resize(out_.size() * 2 + 16);
        out_.data()[size_++] = QChar(c);
    }
    void put(QStringView s)
    {
        for (QChar c : s)
            put(c.unicode());
    }
    QString take()
    {
        out_.truncate(size_);
        return std::move(out_);
    }

private:
    QString out_;
    qsizetype size_ = 0;
};

}  // namespace

FoldedText::FoldedText(QString source) : source_(std::move(source))
{
    const QStringView s = source_;
    const auto& simple = simpleFolds();
    CharacterBreaks breaks(s);
    FoldWriter out(s.size());
    qsizetype character = 0;

    bool inOneToOne = false;
    const auto startRun = [&](qsizetype at, bool oneToOne) {
        if (!(oneToOne && inOneToOne))
            runs_.push_back(Run{at, out.size(), character, oneToOne});
        inOneToOne = oneToOne;
    };

    for (qsizetype i = 0; i < s.size();) {
        const char16_t c = s[i].unicode();
        const char16_t next = i + 1 < s.size() ? s[i + 1].unicode() : 0;
        if (c < simpleEnd && next < simpleEnd && !(c == u'\r' && next == u'\n')) {
            if (const char16_t unit = simple.unit[c]) {
                if (!inOneToOne)
                    startRun(i, true);
                out.put(unit);
            } else {
                startRun(i, false);
                out.put(simple.text[c]);
            }
            ++i;
        } else if (const char16_t unit = standsAlone(s, i) ? (c < simpleEnd ? simple.unit[c] : unitFold(c)) : 0) {
            // A character of one unit, alone between its neighbours, whose fold is one
            // unit: most letters of most scripts, found without ICU's boundary search.
            startRun(i, true);
            out.put(unit);
            ++i;
        } else {
            const qsizetype end = c == u'\r' && next == u'\n' ? i + 2 : breaks.following(i);
            const QString f = foldCaseDiacritics(s.mid(i, end - i));
            startRun(i, end - i == 1 && f.size() == 1);
            out.put(f);
            i = end;
        }
        ++character;
    }
    folded_ = out.take();
    runs_.push_back(Run{s.size(), folded_.size(), character, false});
}

QString foldedUnitByUnit(QStringView s)
{
    const auto& simple = simpleFolds();
    FoldWriter out(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < simpleEnd) {
            if (const char16_t unit = simple.unit[c])
                out.put(unit);
            else
                out.put(simple.text[c]);
        } else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            out.put(foldCaseDiacritics(s.mid(i, 2)));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out.put(c);
        } else {
            const UnitFold f = unitFoldOf(c);
            if (f.kind == UnitFold::Kind::oneUnit)
                out.put(f.unit);
            else if (f.kind == UnitFold::Kind::longer)
                out.put(foldCaseDiacritics(QStringView(&c, 1)));
        }
    }
    return out.take();
}

const FoldedText::Run& FoldedText::runAtFolded(qsizetype offset) const
{
    // The last run that starts at or before the offset; runs before it at the same
    // place fold to nothing.
    const auto after = std::upper_bound(runs_.begin(), runs_.end() - 1, offset,
                                        [](qsizetype o, const Run& r) { return o < r.folded; });
    return *(after - 1);
}

std::optional<qsizetype> FoldedText::characterStartingAt(qsizetype offset) const
{
    if (offset < 0 || offset >= folded_.size())
        return std::nullopt;
    const Run& run = runAtFolded(offset);
    if (run.oneToOne)
        return run.character + (offset - run.folded);
    if (offset == run.folded)
        return run.character;
    return std::nullopt;
}

bool FoldedText::isBoundary(qsizetype offset) const
{
    return offset == folded_.size() || characterStartingAt(offset).has_value();
}

qsizetype FoldedText::sourceStart(qsizetype index) const
{
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](qsizetype i, const Run& r) { return i < r.character; });
    const Run& run = *(after - 1);
    return run.source + (run.oneToOne ? index - run.character : 0);
}

}  // namespace pennwick::text
