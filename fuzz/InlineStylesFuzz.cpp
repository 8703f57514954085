// The editor's inline styles of each line of arbitrary text, under every role a line's
// neighbours can give it and under an open code fence or none. The first byte picks the
// decoding (bit 0), the fence (bits 1-2) and the role (bits 3-6); the rest is the text.

#include "core/markdown/BlockMap.h"
#include "core/markdown/InlineStyles.h"
#include "fuzz/FuzzInput.h"

#include <array>
#include <cstdint>
#include <optional>

using namespace pennwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::array<std::optional<CodeFence>, 4> fences{std::nullopt, CodeFence{u'`', 3}, CodeFence{u'~', 4},
                                                                CodeFence{u'`', 5}};
    static const std::array roles{
        LineRole::plain(),
        LineRole::frontMatter(LineRole::FrontMatterPart::opening),
        LineRole::frontMatter(LineRole::FrontMatterPart::property),
        LineRole::frontMatter(LineRole::FrontMatterPart::closing),
        LineRole::setextHeading(HeadingLevel::h1),
        LineRole::setextHeading(HeadingLevel::h2),
        LineRole::table(LineRole::TablePart::header),
        LineRole::table(LineRole::TablePart::delimiter),
        LineRole::table(LineRole::TablePart::row),
        LineRole::setextUnderline(),
    };
    const std::uint8_t choice = data[0];
    const std::optional<CodeFence>& fence = fences[(choice >> 1) % fences.size()];
    const LineRole role = roles[(choice >> 3) % roles.size()];
    const QString text = fuzz::text(choice & 1, data + 1, size - 1);

    fuzz::forEachLine(text, [&](QStringView line, qsizetype) {
        for (const MarkdownStyle& style : MarkdownStyle::styles(line, fence, role)) {
            fuzz::check(style.range.lower >= 0 && style.range.upper <= line.size() && !style.range.isEmpty(),
                        "a style lies within its line and is not empty");
            if (const auto level = style.kind.headingLevel())
                fuzz::check(*level >= HeadingLevel::h1 && *level <= HeadingLevel::h6, "a heading is h1 to h6");
        }
        // A line styled on its own or inside a longer text gets the same styles.
        fuzz::check(MarkdownStyle::styles(line.toString(), fence, role) == MarkdownStyle::styles(line, fence, role),
                    "styles depend on the line alone");
    });
    return 0;
}
