#pragma once

#include "core/markdown/TextChange.h"
#include "core/text/ParagraphRange.h"

#include <QStringView>

namespace pennwick {

enum class InlineMark { strong, emphasis };  // "**" and "*"

// The bold and italic commands: wrap the selected words in asterisks, or unwrap them.
namespace InlineWrap {
// Always a change; afterwards the same words stay selected.
TextChange toggle(InlineMark mark, QStringView text, text::TextRange selection);
// The selection clamped to the text and trimmed of white space; an empty range at the
// clamped end when nothing remains.
text::TextRange trimmed(QStringView text, text::TextRange selection);
// How many asterisks the range begins and ends with alike; 0 when it is only asterisks.
qsizetype innerStars(QStringView text, text::TextRange range);
}  // namespace InlineWrap

}  // namespace pennwick
