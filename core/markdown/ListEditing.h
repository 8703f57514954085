#pragma once

#include "core/markdown/CodeFence.h"
#include "core/markdown/TextChange.h"
#include "core/text/ParagraphRange.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>

namespace pennwick {

// The line at the selection read as a list item or quote line. Offsets other than `start`
// are within `units`.
struct ListLine {
    class Marker {
    public:
        enum class Case : std::uint8_t { bullet, number };

        static Marker bullet(char16_t unit) { return {Case::bullet, unit, 0}; }
        static Marker number(std::int64_t value, char16_t delimiter) { return {Case::number, delimiter, value}; }

        // A bullet '-', '*' or '+', or 1 to 9 digits with '.' or ')', followed by a space, a
        // tab or the end; with the offset just after it.
        static std::optional<std::pair<Marker, qsizetype>> parse(QStringView units, qsizetype offset);

        Case kind() const { return case_; }
        char16_t bulletUnit() const { return unit_; }  // for a bullet
        std::int64_t value() const { return value_; }   // for a number
        char16_t delimiter() const { return unit_; }    // for a number

        friend bool operator==(const Marker&, const Marker&) = default;

    private:
        Marker(Case c, char16_t unit, std::int64_t value) : case_(c), unit_(unit), value_(value) {}
        Case case_;
        char16_t unit_;
        std::int64_t value_;
    };

    qsizetype start = 0;  // the line's first unit in the text
    QString units;        // the line's content, without its line break
    qsizetype markerStart = 0;
    bool hasQuote = false;
    std::optional<Marker> marker;
    qsizetype markerEnd = 0;
    qsizetype gapEnd = 0;
    qsizetype contentStart = 0;
    bool isTask = false;

    // None when the selection leaves the line's content, lies in fenced code, or the line
    // has neither a list marker nor a quote marker.
    static std::optional<ListLine> at(QStringView text, text::TextRange selection, const FenceMap& fences);

    // What starts the next line: the same indentation and quotes, the next marker, the same
    // gap and an open task box.
    QString continuation() const;
    // Nothing but spaces and tabs after the prefix.
    bool isEmpty() const;
};

// Return, Tab and backtab on list and quote lines. No change means the key does its
// ordinary work.
namespace ListEditing {
std::optional<TextChange> newline(QStringView text, text::TextRange selection, const FenceMap& fences);
std::optional<TextChange> indent(QStringView text, text::TextRange selection, const FenceMap& fences);
std::optional<TextChange> outdent(QStringView text, text::TextRange selection, const FenceMap& fences);
// Replaces `range` and carries `selection` over the edit.
TextChange change(text::TextRange range, const QString& replacement, text::TextRange selection);
}  // namespace ListEditing

}  // namespace pennwick
