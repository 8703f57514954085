#pragma once

#include "core/markdown/UnitRange.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace pennwick {

// One wiki link ‹[[target#heading|text]]› or embed ‹![[picture.png|300]]› of a line.
// Every range counts UTF-16 units from the start of the units it was parsed from.
struct WikiLink {
    UnitRange range;                   // from the "!" or first "[" to just after "]]"
    UnitRange target;                  // never empty
    std::optional<UnitRange> heading;  // after "#", up to the separator or "]]"
    std::optional<UnitRange> text;     // after the separator; may be empty
    std::optional<UnitRange> size;     // an embedded picture's size, instead of a text
    bool isEmbed = false;

    // The link that starts at `start` (a "[" or "!"), using no unit at or past `end`.
    static std::optional<WikiLink> parse(QStringView units, qsizetype start, qsizetype end);
    // The same, where a unit for which `taken` answers true (an escape or code span) may not
    // be part of the syntax.
    static std::optional<WikiLink> parse(QStringView units, qsizetype start, qsizetype end,
                                         const std::function<bool(qsizetype)>& taken);

    // ‹300› or ‹300x200›.
    static bool isSize(QStringView units);

    // The target as text, read from the text the link was parsed from; none when that text
    // is too short to hold it. Lone surrogates become U+FFFD.
    std::optional<QString> targetText(QStringView text) const;

    friend bool operator==(const WikiLink&, const WikiLink&) = default;
};

}  // namespace pennwick
