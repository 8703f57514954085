#pragma once

#include <QtGlobal>

#include <ostream>

namespace pennwick {

// A half-open range of UTF-16 offsets, lower ..< upper, within one line.
struct UnitRange {
    qsizetype lower = 0;
    qsizetype upper = 0;

    qsizetype length() const { return upper - lower; }
    bool isEmpty() const { return upper <= lower; }
    bool contains(qsizetype offset) const { return lower <= offset && offset < upper; }

    friend bool operator==(const UnitRange&, const UnitRange&) = default;
    friend std::ostream& operator<<(std::ostream& os, const UnitRange& r)
    {
        return os << r.lower << "..<" << r.upper;
    }
};

}  // namespace pennwick
