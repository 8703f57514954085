// Wiki links parsed at every "[" and "!" of arbitrary text, and their targets resolved in a
// small project. The first byte picks the decoding (bit 0) and how many units at the end
// the parse may not use (bits 1-2); the rest is the text.

#include "core/markdown/WikiLink.h"
#include "core/markdown/WikiTargets.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzProject.h"

#include <cstdint>

using namespace pennwick;

namespace {

bool within(const std::optional<UnitRange>& part, const UnitRange& whole)
{
    return !part || (part->lower >= whole.lower && part->lower <= part->upper && part->upper <= whole.upper);
}

void checkLink(const WikiLink& link, QStringView units, qsizetype start, qsizetype end)
{
    fuzz::check(link.range.lower == start && link.range.upper <= end, "a link lies where it was asked for");
    fuzz::check(link.isEmbed == (units[start] == u'!'), "an embed starts with !");
    fuzz::check(within(link.target, link.range) && !link.target.isEmpty(), "a target is inside its link, not empty");
    fuzz::check(within(link.heading, link.range) && within(link.text, link.range) && within(link.size, link.range),
                "heading, text and size are inside their link");
    fuzz::check(!link.size || WikiLink::isSize(units.sliced(link.size->lower, link.size->length())),
                "a size is a size");
    fuzz::check(link.targetText(units).has_value(), "the parsed text holds its target");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = fuzz::text(data[0] & 1, data + 1, size - 1);
    const QStringView units(text);
    const qsizetype end = std::max<qsizetype>(0, units.size() - (data[0] >> 1) % 4);
    const auto isCode = [&](qsizetype i) { return units[i] == u'`'; };
    const WikiTargets& targets = fuzz::project();

    for (qsizetype start = 0; start < units.size(); ++start) {
        if (units[start] != u'[' && units[start] != u'!')
            continue;
        const auto link = WikiLink::parse(units, start, end);
        // Units at and past the end are never looked at.
        fuzz::check(link == WikiLink::parse(units.first(end), start, end), "the parse stops at its end");
        if (const auto outsideCode = WikiLink::parse(units, start, end, isCode))
            checkLink(*outsideCode, units, start, end);
        if (!link)
            continue;
        checkLink(*link, units, start, end);
        const QString target = *link->targetText(units);
        (void)WikiTargets::parseTarget(target);
        (void)WikiTargets::fold(target);
        for (const char16_t* linking : {u"", u"A", u"A/B"})
            (void)targets.destination(*link, units, fuzz::folder(QString::fromUtf16(linking)));
    }
    return 0;
}
