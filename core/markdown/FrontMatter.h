#pragma once

#include "core/text/Hashing.h"
#include "core/text/ParagraphRange.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

// One property of a note's front matter. Lists are joined with ", ", an absent value
// is the empty text.
struct NoteProperty {
    QString name;
    QString value;

    std::size_t hash() const { return Hasher().addText(name).addText(value).result(); }
    friend bool operator==(const NoteProperty& a, const NoteProperty& b)
    {
        return text::equal(a.name, b.name) && text::equal(a.value, b.value);
    }
};

// The block of properties between a "---" line at the top of a note and the next "---"
// or "..." line. It is only
// ever read; a small line-by-line subset of YAML that never fails.
namespace FrontMatter {

// From location 0 up to and including the line end of the closing "---" or "..." line; none
// when the first line is not "---" or no closing line follows within 999 lines.
std::optional<text::TextRange> range(QStringView text);

// The properties in the order of their lines; empty without front matter.
std::vector<NoteProperty> properties(QStringView text);

}  // namespace FrontMatter

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::NoteProperty);
