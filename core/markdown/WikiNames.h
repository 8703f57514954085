#pragma once

#include "core/markdown/WikiTargets.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace pennwick {

// The folded names a note's wiki links look their targets up by, notes' and pictures'
// apart, taken from every "[[" of the text, fenced code or not, and from every place its
// target could end: never fewer names than a reading of the note looks up, so that the
// targets of these names resolve its links exactly as all of the project's do. A text
// whose links are too long to tell depends on every target.
struct WikiNames {
    std::vector<QString> notes;   // sorted, each once
    std::vector<QString> images;  // sorted, each once
    bool everyTarget = false;

    static WikiNames in(QStringView text);
    // The targets of these names among `all`; `all` itself when they are every target's.
    WikiTargets among(const WikiTargets& all) const;

    friend bool operator==(const WikiNames&, const WikiNames&) = default;
};

}  // namespace pennwick
