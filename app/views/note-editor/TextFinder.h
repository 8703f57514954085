#pragma once

#include "core/text/ParagraphRange.h"

#include <QString>
#include <QStringMatcher>
#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

// Where a search string occurs in a note's text, ignoring case, and which occurrence the
// find commands go to from a selection. Matches never overlap.
namespace TextFinder {

std::vector<text::TextRange> matches(QStringView text, QStringView query);
// The first match at or after `from`, else the first of all: where finding as the user
// types goes, without looking at the whole note.
std::optional<text::TextRange> firstFrom(QStringView text, QStringView query, qsizetype from);

// The same matches found a part at a time, so that a long note is searched between
// events: each step looks at about `units` more of the text, and the matches together are
// exactly those of matches().
class Scan {
public:
    explicit Scan(const QString& query);
    // Adds the matches that start in the next `units` of `text`; true once at the end.
    bool step(QStringView text, qsizetype units, std::vector<text::TextRange>& into);
    bool done() const { return done_; }

private:
    QString query_;
    QStringMatcher matcher_;
    qsizetype at_ = 0;
    bool done_ = false;
};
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
