#pragma once

#include <QtGlobal>

namespace pennwick {

// A half-open range of UTF-16 offsets, lower ..< upper, within one line.
struct UnitRange {
    qsizetype lower = 0;
    qsizetype upper = 0;

    qsizetype length() const { return upper - lower; }
    bool isEmpty() const { return upper <= lower; }
    bool contains(qsizetype offset) const { return lower <= offset && offset < upper; }

    friend bool operator==(const UnitRange&, const UnitRange&) = default;
};

}  // namespace pennwick
