// Feeds arbitrary text through the reading blocks and everything built on them, and through
// the editor's block map and inline styles, line by line. The first
// byte picks how the rest becomes text: as UTF-8 (ill-formed bytes become U+FFFD) or as raw
// UTF-16 units, which may hold lone surrogates.

#include "core/markdown/BlockMap.h"
#include "core/markdown/InlineStyles.h"
#include "core/markdown/tests/ReadingInvariants.h"
#include "fuzz/FuzzInput.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = pennwick::fuzz::text(data[0] & 1, data + 1, size - 1);
    const std::string fault = pennwick::reading::readingFaults(text);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }

    const pennwick::BlockMap map(text);
    pennwick::fuzz::forEachLine(text, [&](QStringView line, qsizetype start) {
        for (const pennwick::MarkdownStyle& style : pennwick::MarkdownStyle::styles(line, map.context(start)))
            pennwick::fuzz::check(style.range.lower >= 0 && style.range.upper <= line.size() && !style.range.isEmpty(),
                                  "a style lies within its line and is not empty");
    });
    return 0;
}
