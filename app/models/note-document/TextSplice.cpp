/*
 * Finds the one stretch in which two texts differ by walking in from both ends, and carries
 * offsets across it.
 */
#include "app/models/note-document/TextSplice.h"

#include <algorithm>

namespace pennwick {

TextSplice TextSplice::between(QStringView before, QStringView after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Never between the two halves of a surrogate pair.
    if (prefix > 0 && before[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // The suffix may not run into the prefix: from "aa" to "aaa" the prefix is 2, the suffix stays
    // 0 and the splice is {2, 0, 1}.
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && after[after.size() - suffix].isLowSurrogate())
        --suffix;
    return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}

qsizetype TextSplice::map(qsizetype offset) const
{
    if (offset < position)
        return offset;
    if (offset >= position + removed)
        return offset - removed + added;
    // With {2, 5, 3}, offset 6 gives 2 + min(4, 3) = 5.
    return position + std::min(offset - position, added);
}

}  // namespace pennwick
