/*
 * Computes the edit that changes the case of a selection, or of the word at the cursor. `apply`
 * settles the range first, asking `wordAt` when the selection is empty, then maps that text
 * through `transformed` and returns a change only if the result differs. Word limits come from
 * QTextBoundaryFinder, both for finding the cursor's word and for capitalizing. The text itself is
 * not altered here, and positions count UTF-16 units.
 */
#include "core/markdown/CaseChange.h"

#include <QTextBoundaryFinder>

namespace pennwick::CaseChange {

namespace {

// Capitalizes each word: the first letter in title case, the rest lower. Letters apart
// from words (punctuation, spaces) stay as they are.
QString capitalized(QStringView text)
{
    QString out;
    out.reserve(text.size());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = words.toNextBoundary(); end != -1; end = words.toNextBoundary()) {
        const QStringView piece = text.mid(start, end - start);
        // The finder also stops around spaces and punctuation; only a stop marked EndOfItem closes
        // a word.
        const bool isWord = words.boundaryReasons() & QTextBoundaryFinder::EndOfItem;
        if (!isWord || piece.isEmpty()) {
            out += piece;
        } else {
            // The first letter as one code point, so that a surrogate pair stays whole.
            const qsizetype first = piece.size() > 1 && piece[0].isHighSurrogate() && piece[1].isLowSurrogate() ? 2 : 1;
            const char32_t letter = QChar::surrogateToUcs4(piece[0], first == 2 ? piece[1] : QChar());
            const char32_t titled = first == 2 ? QChar::toTitleCase(letter) : QChar::toTitleCase(piece[0].unicode());
            if (QChar::requiresSurrogates(titled)) {
                out += QChar(QChar::highSurrogate(titled));
                out += QChar(QChar::lowSurrogate(titled));
            } else {
                out += QChar(static_cast<char16_t>(titled));
            }
            out += piece.mid(first).toString().toLower();
        }
        start = end;
    }
    return out;
}

}  // namespace

QString transformed(QStringView text, Kind kind)
{
    switch (kind) {
    case Kind::upper: return text.toString().toUpper();
    case Kind::lower: return text.toString().toLower();
    case Kind::capitalized: return capitalized(text);
    }
    return text.toString();
}

// The line start is searched from one unit before `position`, so a cursor just before a line feed
// belongs to the line which that feed ends.
text::TextRange wordAt(QStringView text, qsizetype position)
{
    if (position < 0 || position > text.size())
        return {position, 0};
    // Words never cross a line, so only the cursor's line is looked at.
    const qsizetype lineStart = position == 0 ? 0 : text.lastIndexOf(u'\n', position - 1) + 1;
    qsizetype lineEnd = text.indexOf(u'\n', position);
    if (lineEnd < 0)
        lineEnd = text.size();
    const QStringView line = text.mid(lineStart, lineEnd - lineStart);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line.data(), line.size());
    const qsizetype at = position - lineStart;
    // A word ending at the cursor is only a fallback, because a word starting there wins. In "ab
    // cd", position 2 gives "ab" as {0, 2}, and position 3 gives "cd" as {3, 2}.
    std::optional<text::TextRange> endingHere;
    qsizetype start = 0;
    for (qsizetype end = words.toNextBoundary(); end != -1 && start <= at; end = words.toNextBoundary()) {
        if (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            if (start <= at && at < end)
                return {lineStart + start, end - start};
            if (end == at)
                endingHere = text::TextRange{lineStart + start, end - start};
        }
        start = end;
    }
    return endingHere.value_or(text::TextRange{position, 0});
}

std::optional<TextChange> apply(QStringView text, text::TextRange selection, Kind kind)
{
    if (selection.location < 0 || selection.end() > text.size())
        return std::nullopt;
    const text::TextRange range = selection.length > 0 ? selection : wordAt(text, selection.location);
    if (range.length == 0)
        return std::nullopt;
    const QStringView original = text.mid(range.location, range.length);
    QString replacement = transformed(original, kind);
    if (replacement == original)
        return std::nullopt;
    // The size is read before the move, as `replacement` can no longer be relied on after it. The
    // new selection needs this length, not the old one: "straße" has 6 units, "STRASSE" 7.
    const qsizetype length = replacement.size();
    return TextChange{range, std::move(replacement), {range.location, length}};
}

}  // namespace pennwick::CaseChange
