#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

// Text rules every model shares. Texts are equal when canonically equivalent
// (NFC, case-sensitive, no locale); plain order is Unicode scalar order of the NFC
// forms. QString's own == and < are neither.
namespace pennwick::text {

// Canonically composed form. Cheap when the text has nothing to compose.
QString nfc(QStringView s);
// Whether the text is in that form already (nfc(s) == s), told without making the form.
bool isNfc(QStringView s);
QString nfd(QStringView s);

bool equal(QStringView a, QStringView b);
// Negative, zero or positive: scalar order of the NFC forms, a proper prefix first.
int compare(QStringView a, QStringView b);
inline bool less(QStringView a, QStringView b) { return compare(a, b) < 0; }

// Scalar order of two texts taken as they are (no normalisation).
int compareScalars(QStringView a, QStringView b);

// Feeds the NFC form, so canonically equal texts hash alike.
std::size_t hash(QStringView s, std::size_t seed = 0);

// Full Unicode case folding without a locale ("ß" becomes "ss"), then NFC.
QString caseFold(QStringView s);
bool equalIgnoringCase(QStringView a, QStringView b);

// Full lower-case mapping without a locale.
QString lowercased(QStringView s);

// Folding that ignores case, diacritics and character width, then composes:
// NFD, nonspacing marks dropped, wide and narrow forms decomposed, full case fold, NFC.
QString foldCaseDiacriticsWidth(QStringView s);
// The same without the width fold: a wide letter stays wide.
QString foldCaseDiacritics(QStringView s);

// Extended grapheme clusters.
qsizetype graphemeCount(QStringView s);
// True when every scalar of `s` is a character of its own (no marks, joiners, flags,
// Hangul jamo or CR): then the scalars are the grapheme clusters, without segmenting.
bool eachScalarIsAGrapheme(QStringView s);
// UTF-16 offset of the grapheme boundary after `from` (the length at the end).
qsizetype nextGraphemeBoundary(QStringView s, qsizetype from);

// Scalar at `i` (a lone surrogate is returned as itself) and its length in units.
char32_t scalarAt(QStringView s, qsizetype i, int* units = nullptr);
// Scalar ending just before `i`.
char32_t scalarBefore(QStringView s, qsizetype i, int* units = nullptr);

// Unicode properties.
bool isAlphabetic(char32_t c);   // Alphabetic
bool isNumeric(char32_t c);      // Numeric_Type other than None
bool isWhiteSpace(char32_t c);   // White_Space
bool isControl(char32_t c);      // general category Cc
bool isFormat(char32_t c);       // general category Cf
int generalCategory(char32_t c); // ICU UCharCategory
// Whether `c` belongs to a script usually written without spaces between words (Han,
// Hiragana, Katakana, Thai, Lao, Khmer, Myanmar), by its script or, for characters
// shared between scripts, its script extensions.
bool isOfScriptWithoutSpaces(char32_t c);

// The platform's "white space and line breaks" set: general category Z, tab,
// U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);
// The platform's "white space" set without line breaks: category Zs and tab.
bool isWhitespaceNoNewline(char32_t c);
QString trimmedWhitespaceAndNewlines(QStringView s);
// Trimmed of the white space without line breaks at both ends.
QStringView trimmedWhitespace(QStringView s);

// A file's name as the window shows it: each bidirectional control (Bidi_Control, such
// as U+202E) written out visibly as "<U+202E>", so a name can never show its letters in
// another order than they have; the name on disk stays as it is. Every view that shows
// a name (lists, cards, the sidebar, the title, questions and alerts) shows this.
QString shownName(QStringView name);

}  // namespace pennwick::text
