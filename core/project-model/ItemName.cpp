/*
 * Checks names for notes and folders and builds the paths that a rename or move leads to. Both
 * renames go through `ItemName::validate`, which trims, applies `check` and then looks at each
 * character; its failure is handed on unchanged. The results are only new paths: nothing is
 * written to disk here.
 */
#include "core/project-model/ItemName.h"

#include "core/project-model/Paths.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <unicode/uchar.h>

namespace pennwick {

Expected<void, WriteFailure> ItemName::check(QStringView name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u':'))
        return Unexpected(WriteFailure::invalidName);
    return {};
}

Expected<QString, WriteFailure> ItemName::validate(QStringView name)
{
    const QString trimmed = text::trimmedWhitespaceAndNewlines(name);
    // Checked after trimming, so a name of blanks alone fails as empty and " .a" fails for its
    // leading dot.
    if (auto basic = check(trimmed); !basic)
        return Unexpected(basic.error());
    for (qsizetype i = 0; i < trimmed.size();) {
        int units = 0;
        const int category = text::generalCategory(text::scalarAt(trimmed, i, &units));
        // A lone surrogate cannot be written to disk as it is: the file would get another name.
        if (category == U_CONTROL_CHAR || category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR ||
            category == U_SURROGATE)
            return Unexpected(WriteFailure::invalidName);
        // Moves on by the units just read, so a valid surrogate pair counts as one character.
        i += units;
    }
    return trimmed;
}

bool ItemName::isBlank(QStringView name) { return text::trimmedWhitespaceAndNewlines(name).isEmpty(); }

Expected<NotePath, WriteFailure> NotePath::rename(QStringView newName) const
{
    auto cleaned = ItemName::validate(newName);
    if (!cleaned)
        return Unexpected(cleaned.error());
    QString name = *cleaned;
    // The old extension is put back: `a.md` renamed to `b` becomes `b.md`.
    if (text::hasPathExtension(filename))
        name += u'.' + text::pathExtension(filename).toString();
    return NotePath(folder, name);
}

Expected<FolderPath, WriteFailure> FolderPath::rename(QStringView newName) const
{
    // Must come before `parent()` is dereferenced below, as the root has no parent.
    if (isRoot())
        return Unexpected(WriteFailure::notPermitted);
    auto cleaned = ItemName::validate(newName);
    if (!cleaned)
        return Unexpected(cleaned.error());
    return parent()->appending(*cleaned);
}

Expected<FolderPath, WriteFailure> FolderPath::movedInto(const FolderPath& target) const
{
    if (isRoot())
        return Unexpected(WriteFailure::notPermitted);
    return target.appending(components.last());
}

}  // namespace pennwick
