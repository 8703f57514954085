/*
 * Checks whether an edit fits a text, carries a selection across another edit, and turns a typed
 * title into a rename or nothing.
 */
#include "core/markdown/TextChange.h"

#include "core/project-model/Paths.h"
#include "core/text/Utf8.h"

namespace pennwick {
namespace {

// Whether `at` falls between the two halves of a surrogate pair.
bool splitsPair(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

}  // namespace

bool TextChange::canApply(QStringView text, std::optional<QStringView> expected) const
{
    // The length is compared with what is left after the location, as adding the two could
    // overflow.
    if (range.location < 0 || range.length < 0 || range.location > text.size()
        || text.size() - range.location < range.length)
        return false;
    if (splitsPair(text, range.location) || splitsPair(text, range.end()) || !utf8::isWellFormed(replacement))
        return false;
    return !expected || text::equal(text.sliced(range.location, range.length), *expected);
}

text::TextRange TextChange::movedSelection(text::TextRange selection, text::TextRange replaced,
                                           qsizetype replacementLength)
{
    // A selection before the replaced range stays; one that overlaps it collapses to a caret
    // behind the new text: {2, 3} with {4, 2} replaced by 5 units gives {9, 0}.
    if (selection.location < replaced.end()) {
        if (selection.end() <= replaced.location)
            return selection;
        return {replaced.location + replacementLength, 0};
    }
    // From the replaced end on, only the difference in length counts: replacing {3, 2} by 5 units
    // moves 8 to 11.
    return {selection.location + replacementLength - replaced.length, selection.length};
}

TitleEdit TitleEdit::forTitle(QStringView typed, const NotePath& note)
{
    QString title = text::trimmedWhitespaceAndNewlines(typed);
    if (title.isEmpty() || text::equal(title, note.title()))
        return keep();
    return rename(std::move(title));
}

std::size_t TitleEdit::hash() const
{
    Hasher h;
    h.add(static_cast<std::size_t>(kind_));
    h.addText(name_);
    return h.result();
}

}  // namespace pennwick
