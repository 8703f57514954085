#include "core/markdown/CodeFence.h"

namespace pennwick {

std::optional<CodeFence::Line> CodeFence::Line::parse(QStringView) { return std::nullopt; }
std::optional<FenceMapEntry> CodeFence::line(QStringView, qsizetype, qsizetype) { return std::nullopt; }
std::vector<FenceMapEntry> CodeFence::lines(QStringView, qsizetype, qsizetype) { return {}; }

FenceMap::FenceMap(QStringView, std::optional<text::TextRange>) {}
FenceMap FenceMap::from(QStringView, qsizetype) { return {}; }
std::vector<std::optional<CodeFence>> FenceMap::openFences(const std::vector<Entry>& e)
{
    return std::vector<std::optional<CodeFence>>(e.size());
}
std::optional<CodeFence> FenceMap::fence(qsizetype) const { return std::nullopt; }
std::optional<text::TextRange> FenceMap::update(QStringView, text::TextRange, qsizetype) { return std::nullopt; }
std::optional<text::TextRange> FenceMap::changedRange(const FenceMap&, const FenceMap&, QStringView, text::TextRange,
                                                      qsizetype)
{
    return std::nullopt;
}
std::vector<FenceMap::Entry> FenceMap::entries() const { return {}; }
std::vector<std::optional<CodeFence>> FenceMap::open() const { return {}; }

}  // namespace pennwick
