#pragma once

#include "core/text/ParagraphRange.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

// Where a search string occurs in a note's text, ignoring case, and which occurrence the
// find commands go to from a selection. Matches never overlap.
namespace TextFinder {

std::vector<text::TextRange> matches(QStringView text, QStringView query);
// The first match that starts at or after the selection's end, else the first of all.
std::optional<text::TextRange> next(const std::vector<text::TextRange>& matches, text::TextRange selection);
// The last match that ends at or before the selection's start, else the last of all.
std::optional<text::TextRange> previous(const std::vector<text::TextRange>& matches, text::TextRange selection);
// The index of the match that is exactly the selection.
std::optional<std::size_t> indexOf(const std::vector<text::TextRange>& matches, text::TextRange selection);

// One replacement of the text from the first match to the last, every match replaced.
struct Replacement {
    text::TextRange range;
    QString text;
};
std::optional<Replacement> replaceAll(QStringView text, const std::vector<text::TextRange>& matches,
                                      const QString& with);

}  // namespace TextFinder
}  // namespace pennwick
