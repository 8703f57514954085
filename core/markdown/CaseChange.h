#pragma once

#include "core/markdown/TextChange.h"

#include <QStringView>

#include <optional>

namespace pennwick {

// The Edit menu's transformations: the selection, or the word at the cursor when nothing
// is selected, in upper case, in lower case, or with each word capitalized (its first
// letter in title case, the rest in lower case). Case mapping is Unicode's full mapping,
// so a word may change length ("straße" → "STRASSE"); the result stays selected.
namespace CaseChange {

enum class Kind { upper, lower, capitalized };

// None when there is nothing to change: no word at the cursor, or the text already so.
std::optional<TextChange> apply(QStringView text, text::TextRange selection, Kind kind);

// The word around `position`, or an empty range there when none touches it.
text::TextRange wordAt(QStringView text, qsizetype position);

QString transformed(QStringView text, Kind kind);

}  // namespace CaseChange

}  // namespace pennwick
