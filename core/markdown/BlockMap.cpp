#include "core/markdown/BlockMap.h"

namespace pennwick {

const std::array<HeadingLevel, 6>& HeadingLevels::allCases()
{
    static constexpr std::array<HeadingLevel, 6> all{HeadingLevel::h1, HeadingLevel::h2, HeadingLevel::h3,
                                                     HeadingLevel::h4, HeadingLevel::h5, HeadingLevel::h6};
    return all;
}
std::optional<HeadingLevel> HeadingLevels::fromRaw(std::int64_t raw)
{
    return raw >= 1 && raw <= 6 ? std::optional(HeadingLevel(raw)) : std::nullopt;
}
HeadingLevel HeadingLevels::clamped(std::int64_t n) { return HeadingLevel(std::clamp<std::int64_t>(n, 1, 6)); }

BlockLine::BlockLine(QStringView u, qsizetype s) : units(u), start(s), end(s), next(s), words(s) {}
bool BlockLine::isFence() const { return false; }
bool BlockLine::isATXHeading() const { return false; }
bool BlockLine::isThematicBreak() const { return false; }
std::optional<HeadingLevel> BlockLine::setextLevel() const { return std::nullopt; }
BlockLine::ListItem BlockLine::listItemKind() const { return ListItem::none; }
bool BlockLine::startsOtherBlock() const { return false; }
std::optional<qsizetype> BlockLine::delimiterColumns() const { return std::nullopt; }

BlockMap::BlockMap(QStringView) {}
LineContext BlockMap::context(qsizetype) const { return {}; }
std::optional<text::TextRange> BlockMap::update(QStringView, text::TextRange, qsizetype) { return std::nullopt; }

BlockReader::BlockReader(QStringView units, qsizetype offset, const FenceMap& fences,
                         std::optional<text::TextRange> frontMatter)
    : units_(units), offset_(offset), fences_(fences), frontMatter_(frontMatter)
{
}
void BlockReader::read(const BlockLine&) {}
void BlockReader::readAll() {}
std::optional<qsizetype> BlockReader::openParagraphFirst() const { return std::nullopt; }

}  // namespace pennwick
