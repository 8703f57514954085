// Feeds arbitrary text through the reading blocks and everything built on them, and through
// the editor's block map and inline styles, line by line. The first
// byte picks how the rest becomes text: as UTF-8 (ill-formed bytes become U+FFFD) or as raw
// UTF-16 units, which may hold lone surrogates.

#include "core/markdown/BlockMap.h"
#include "core/markdown/InlineStyles.h"
#include "core/markdown/tests/ReadingInvariants.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = qsizetype(size - 1);
    QString text;
    if (data[0] & 1) {
        text = QString(length / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes, std::size_t(text.size()) * sizeof(QChar));
    } else {
        text = QString::fromUtf8(bytes, length);
    }
    const std::string fault = pennwick::reading::readingFaults(text);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }

    const pennwick::BlockMap map(text);
    for (qsizetype at = 0; at < text.size();) {
        const pennwick::text::TextRange line = pennwick::text::paragraphRange(text, {at, 0});
        const auto styles = pennwick::MarkdownStyle::styles(QStringView(text).sliced(line.location, line.length),
                                                            map.context(line.location));
        for (const pennwick::MarkdownStyle& style : styles) {
            if (style.range.lower < 0 || style.range.upper > line.length || style.range.isEmpty())
                std::abort();
        }
        at = std::max(line.end(), at + 1);
    }
    return 0;
}
