#pragma once

#include "app/views/note-reader/ReaderColumn.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace pennwick {

// The text of a reading column's placed parts read as one, the parts joined by a paragraph
// break, as the same text of one document reads, with a character for every position in
// it. An offset counts the characters of the parts above its own and a break after each;
// a part's document ends where its break stands, so its last position is that break's.
// Made for one moment: parts placed later are not in it.
class ColumnText {
public:
    explicit ColumnText(const ReaderColumn& column);

    int length() const { return length_; }
    // Where placed part `part`'s text starts.
    int partStart(std::size_t part) const { return starts_.at(part); }
    int offsetOf(ReaderColumn::Place place) const;
    // The place at `offset`, kept within the text; the start when no part is placed.
    ReaderColumn::Place placeAt(int offset) const;

    // The text between two offsets, a paragraph's end read as a line feed.
    QString text(int from, int to) const;

    enum class Unit { character, word, sentence, line, paragraph, whole };
    // The stretch of the kind `unit` that holds `offset`. Stretches of a kind follow one
    // another without a gap: a paragraph and its last line end with its break, a line that
    // wraps keeps the space it wraps at, and between two words lies what separates them.
    std::pair<int, int> around(int offset, Unit unit) const;

    // Where the character at `offset` is drawn down the whole column; none where no line is.
    QRectF characterArea(int offset) const;
    // The offset of the character drawn at `point` down the whole column; none off the text.
    std::optional<int> offsetAt(QPointF point) const;

private:
    const ReaderColumn& column_;
    std::vector<int> starts_;
    int length_ = 0;
};

}  // namespace pennwick
