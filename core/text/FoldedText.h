#pragma once

#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <optional>
#include <vector>

namespace pennwick::text {

// Calls `f(start, end)` with the UTF-16 range of each extended grapheme cluster of `s`,
// in order.
template <typename F>
void forEachCharacter(QStringView s, F f)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.data(), s.size());
    for (qsizetype start = 0; start < s.size();) {
        qsizetype end = finder.toNextBoundary();
        if (end <= start)
            end = s.size();
        f(start, end);
        start = end;
    }
}

// A text folded by foldCaseDiacritics (Text.h) that remembers which character (extended
// grapheme cluster) of the source each part of the fold came from. Folding changes
// lengths, so a match in the folded copy is mapped back through this to whole
// characters of the source. Each character is folded on its own; the folded text equals
// foldCaseDiacritics of the whole source.
class FoldedText {
public:
    explicit FoldedText(QString source);

    const QString& source() const { return source_; }
    const QString& folded() const { return folded_; }
    qsizetype characterCount() const;

    // The character whose folded form begins at `offset` in the folded text: the last
    // of them when characters before it fold to nothing; none when `offset` falls
    // inside a character's folded form or at the end.
    std::optional<qsizetype> characterStartingAt(qsizetype offset) const;
    // Whether `offset` in the folded text lies between two characters' folded forms
    // (or at either end).
    bool isBoundary(qsizetype offset) const;
    // Where the character `index` begins in the source, in UTF-16 units.
    qsizetype sourceStart(qsizetype index) const;

private:
    QString source_;
    QString folded_;
    // The i-th character begins at sourceStarts_[i] in the source and at
    // foldedStarts_[i] in the fold; both end with the lengths. Empty while the two texts
    // correspond unit for unit (ASCII without CR LF), which is the common case.
    std::vector<qsizetype> sourceStarts_;
    std::vector<qsizetype> foldedStarts_;
};

}  // namespace pennwick::text
