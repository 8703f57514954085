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
// lengths ("ß" becomes "ss", a decomposed accent vanishes), so a match in the folded
// copy is mapped back through this to whole characters of the source. Each character is
// folded on its own; the folded text equals foldCaseDiacritics of the whole source.
class FoldedText {
public:
    explicit FoldedText(QString source);

    const QString& source() const { return source_; }
    const QString& folded() const { return folded_; }
    qsizetype characterCount() const { return runs_.back().character; }

    // The character whose folded form begins at `offset` in the folded text: the last
    // of them when characters before it fold to nothing; none when `offset` falls
    // inside a character's folded form or at the end.
    std::optional<qsizetype> characterStartingAt(qsizetype offset) const;
    // Whether `offset` in the folded text lies between two characters' folded forms
    // (or at either end).
    bool isBoundary(qsizetype offset) const;
    // Where the character `index` begins in the source, in UTF-16 units; the source's
    // length for the character count.
    qsizetype sourceStart(qsizetype index) const;

private:
    // Where a stretch of characters begins in the source, in the fold and in the count
    // of characters. In a stretch that is `oneToOne` every character is one unit that
    // folds to one unit; any other stretch is a single character. The last run marks
    // the ends. Plain text in a Latin script makes a single run.
    struct Run {
        qsizetype source;
        qsizetype folded;
        qsizetype character;
        bool oneToOne;
    };
    const Run& runAtFolded(qsizetype offset) const;

    QString source_;
    QString folded_;
    std::vector<Run> runs_;
};

// Each unit (each surrogate pair) folded on its own, a mark to nothing. Folding whole
// characters only ever joins a letter and its marks into another letter that is not
// ASCII, so ASCII that this copy lacks, run for run, the fold of the whole text lacks
// too: a word of ASCII not in it is not in the fold. Cheaper than the fold.
QString foldedUnitByUnit(QStringView s);

}  // namespace pennwick::text
