#pragma once

// What the targets share: how their bytes become text, and how a broken rule stops the run.

#include "core/text/ParagraphRange.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pennwick::fuzz {

// The bytes as UTF-8 (ill-formed bytes become U+FFFD) or as raw UTF-16 units, which may
// hold lone surrogates: the editor's text can, while a file's text never does.
inline QString text(bool asUtf16, const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    if (!asUtf16)
        return QString::fromUtf8(bytes, qsizetype(size));
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), bytes, std::size_t(units.size()) * sizeof(QChar));
    return units;
}

// A crash is what libFuzzer keeps and reports, with the input that caused it.
inline void check(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

// Calls `line` with each line of `text` (its line break included) and where it starts.
template <typename Line>
void forEachLine(QStringView text, Line&& line)
{
    for (qsizetype at = 0; at < text.size();) {
        const text::TextRange range = text::paragraphRange(text, {at, 0});
        line(text.sliced(range.location, range.length), range.location);
        at = std::max(range.end(), at + 1);
    }
}

}  // namespace pennwick::fuzz
