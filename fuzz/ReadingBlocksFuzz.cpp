// Feeds arbitrary text through the reading blocks and everything built on them. The first
// byte picks how the rest becomes text: as UTF-8 (ill-formed bytes become U+FFFD) or as raw
// UTF-16 units, which may hold lone surrogates.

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
    return 0;
}
