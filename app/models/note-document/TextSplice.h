#pragma once

#include <QStringView>

namespace pennwick {

// How one version of a text became another, as the one stretch that differs between them:
// `removed` units at `position` gave way to `added` units. What lies before and after it is
// the same in both, so a place in the old text has its place in the new one.
struct TextSplice {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype added = 0;

    // The shortest stretch of whole characters that turns `before` into `after`: how the
    // note compares two versions of its text wherever a change is not told.
    static TextSplice between(QStringView before, QStringView after);
    // Where an offset of the old text lies in the new one: in front of the stretch it stays,
    // from the stretch's end on it moves with the text behind it, inside the stretch it
    // keeps its distance from the start as far as the new stretch reaches.
    qsizetype map(qsizetype offset) const;

    friend bool operator==(const TextSplice&, const TextSplice&) = default;
};

}  // namespace pennwick
