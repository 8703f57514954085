// A note's front matter read from arbitrary text. The first byte picks the decoding.

#include "core/markdown/FrontMatter.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>

using namespace pennwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = fuzz::text(data[0] & 1, data + 1, size - 1);
    const auto range = FrontMatter::range(text);
    const auto properties = FrontMatter::properties(text);
    if (!range) {
        fuzz::check(properties.empty(), "no properties without front matter");
        return 0;
    }
    fuzz::check(range->location == 0 && range->length > 0 && range->end() <= text.size(),
                "front matter starts the text and lies within it");
    fuzz::check(text.startsWith(u"---"), "front matter opens with ---");
    // Nothing after the closing line changes what the block holds.
    const QStringView block = QStringView(text).first(range->end());
    fuzz::check(FrontMatter::range(block) == range, "the block alone is the same front matter");
    fuzz::check(FrontMatter::properties(block) == properties, "the block alone holds the same properties");
    for (const NoteProperty& property : properties)
        (void)property.hash();
    return 0;
}
