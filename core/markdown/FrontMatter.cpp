#include "core/markdown/FrontMatter.h"

namespace pennwick::FrontMatter {

std::optional<text::TextRange> range(QStringView) { return std::nullopt; }
std::vector<NoteProperty> properties(QStringView) { return {}; }

}  // namespace pennwick::FrontMatter
