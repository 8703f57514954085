#pragma once

#include <QStringView>

// Paragraphs as the editor's text system sees them: each ends at LF, CR, CR LF or
// U+2029, the terminator included. Positions are UTF-16 units.
namespace pennwick::text {

struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    qsizetype end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct ParagraphBounds {
    qsizetype start = 0;        // first unit of the first paragraph
    qsizetype end = 0;          // after the last paragraph's terminator
    qsizetype contentsEnd = 0;  // before the last paragraph's terminator
    friend bool operator==(const ParagraphBounds&, const ParagraphBounds&) = default;
};

inline bool isParagraphSeparator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }

// The paragraphs that hold `range`. A location between the CR and LF of a CR LF belongs
// to the paragraph that CR LF ends; a location equal to the length gives the last
// (possibly empty) paragraph. Out-of-range input is clamped.
ParagraphBounds paragraphBounds(QStringView text, TextRange range);
inline TextRange paragraphRange(QStringView text, TextRange range)
{
    const ParagraphBounds b = paragraphBounds(text, range);
    return {b.start, b.end - b.start};
}

// Start of the paragraph holding `location`, and the end (after the terminator) of
// the paragraph that starts at or holds `location`.
qsizetype paragraphStart(QStringView text, qsizetype location);
qsizetype paragraphEnd(QStringView text, qsizetype location, qsizetype* contentsEnd = nullptr);

}  // namespace pennwick::text
