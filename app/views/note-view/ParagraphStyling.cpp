/*
 * Turns one paragraph's Markdown into character formats and a look for the layout to draw. Each
 * style is painted onto one record per text unit, later passes writing over earlier ones, and
 * equal neighbours are then joined into format ranges. The line's shape, task boxes and picture
 * travel beside them in the look. A selection in document positions is first cut down to
 * paragraph-relative ranges, the form in which the styling takes it.
 */
#include "app/views/note-view/ParagraphStyling.h"

#include "core/markdown/InlineStyles.h"
#include "core/markdown/PictureLine.h"
#include "core/markdown/StyleLooks.h"

#include <algorithm>

namespace pennwick {

namespace {

// Everything a unit's format depends on, packed so equal runs compare as one number.
struct UnitLook {
    std::uint8_t traits = 0;
    InkRole ink = InkRole::text;
    FillRole fill = FillRole::none;
    bool clear = false;  // a task box's characters, which the box is drawn over
    bool strike = false;
    bool hidden = false;
    friend bool operator==(const UnitLook&, const UnitLook&) = default;
};

// The range is cut to the text: over 5 units, 3 to 9 reaches units 3 and 4. The upper end is
// clamped against the lower, so a reversed range touches nothing.
void fill(std::vector<UnitLook>& units, UnitRange r, auto&& apply)
{
    const qsizetype lower = std::clamp<qsizetype>(r.lower, 0, qsizetype(units.size()));
    const qsizetype upper = std::clamp<qsizetype>(r.upper, lower, qsizetype(units.size()));
    for (qsizetype i = lower; i < upper; ++i)
        apply(units[std::size_t(i)]);
}

QTextCharFormat formatFor(const UnitLook& u, EditorLetters& letters, const EditorColours& colours)
{
    QTextCharFormat f;
    // Hidden wins over every other part of the look, which is why it returns before traits, inks
    // and fills are read.
    if (u.hidden) {
        f.setFont(letters.hidden(), QTextCharFormat::FontPropertiesAll);
        f.setForeground(Qt::transparent);
        f.setFontStrikeOut(false);
        f.setFontItalic(false);
        return f;
    }
    if (u.traits != 0)
        f.setFont(letters.letter(u.traits), QTextCharFormat::FontPropertiesAll);
    if (u.clear)
        f.setForeground(Qt::transparent);
    else
        colours.styles.apply(f, {.ink = u.ink, .fill = u.fill});
    // Must follow setFont: with FontPropertiesAll the font brings its own strike-out setting,
    // which would undo this one.
    if (u.strike)
        f.setFontStrikeOut(true);
    return f;
}

}  // namespace

std::vector<UnitRange> selectionInParagraph(const std::vector<text::TextRange>& selection, qsizetype start,
                                            qsizetype contentsEnd, qsizetype end)
{
    std::vector<UnitRange> out;
    for (const text::TextRange& r : selection) {
        // With start 10, contentsEnd 15 and end 16, a caret at 15 gives 5 to 5, while one at 16 is
        // left out. A selection from 12 to 20 gives 2 to 6, the line end included.
        if (r.length == 0) {
            if (r.location >= start && r.location <= contentsEnd)
                out.push_back({r.location - start, r.location - start});
            continue;
        }
        const qsizetype lower = std::max(r.location, start);
        const qsizetype upper = std::min(r.end(), end);
        if (lower < upper)
            out.push_back({lower - start, upper - start});
    }
    return out;
}

StyledParagraph styleParagraph(const ParagraphInput& in, EditorLetters& letters, const EditorColours& colours)
{
    StyledParagraph out;
    const LineShape shape(in.text, in.context, in.isFirst, in.isLast);
    const std::vector<MarkdownStyle> styles = MarkdownStyle::styles(in.text, in.context);
    if (styles.empty() && shape == LineShape::plain())
        return out;

    // The quote's ink goes on first, so that a style with an ink of its own replaces it.
    std::vector<UnitLook> units(std::size_t(in.text.size()));
    if (shape.quoteLevel > 0)
        for (UnitLook& u : units)
            u.ink = StyleLooks::quote.ink;

    // Markup shows in its own ink over any other style's; it is laid on last.
    std::vector<UnitRange> secondary;
    for (const MarkdownStyle& s : styles) {
        if (s.range.isEmpty())
            continue;
        const StyleLook look = StyleLooks::of(s.kind.styleCase());
        if (look.ink == InkRole::secondary)
            secondary.push_back(s.range);
        const int level = s.kind.headingLevel() ? int(HeadingLevels::raw(*s.kind.headingLevel())) : 0;
        // Where styles overlap, traits build on those already there and a strike stays, but the
        // later ink or fill replaces the earlier.
        fill(units, s.range, [&](UnitLook& u) {
            u.traits = LetterTraits::with(u.traits, look, level);
            if (look.struck)
                u.strike = true;
            if (look.ink != InkRole::text && look.ink != InkRole::secondary)
                u.ink = look.ink;
            if (look.fill != FillRole::none)
                u.fill = look.fill;
        });
    }

    const LineDisplay display(in.text, styles, in.selection);
    for (const TaskBoxShown& box : display.boxes)
        fill(units, box.range, [](UnitLook& u) { u.traits |= LetterTraits::code; });
    for (const UnitRange& r : secondary)
        fill(units, r, [](UnitLook& u) { u.ink = InkRole::secondary; });
    for (const TaskBoxShown& box : display.boxes)
        fill(units, box.range, [](UnitLook& u) { u.clear = true; });
    for (const UnitRange& r : display.hidden)
        fill(units, r, [](UnitLook& u) { u.hidden = true; });

    // Six units of which only 2, 3 and 4 share a look give the single range {2, 3}; units left at
    // the default get no range.
    for (std::size_t i = 0; i < units.size();) {
        std::size_t j = i + 1;
        while (j < units.size() && units[j] == units[i])
            ++j;
        if (!(units[i] == UnitLook{}))
            out.formats.append({int(i), int(j - i), formatFor(units[i], letters, colours)});
        i = j;
    }

    if (!(shape == LineShape::plain()))
        out.look.shape = shape;
    out.look.boxes = display.boxes;
    if (in.folder) {
        if (auto file = MarkdownImages::lineImage(in.text, bool(in.context.fence), *in.folder, in.targets)) {
            // The picture is kept even without a shown size, which stays empty when there is no
            // callback or it returns none.
            LinePicture picture{*file, std::nullopt};
            if (in.pictureShown)
                picture.shown = in.pictureShown(*file);
            out.look.picture = std::move(picture);
        }
    }
    return out;
}

}  // namespace pennwick
