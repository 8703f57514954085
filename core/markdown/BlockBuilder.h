#pragma once

#include "core/markdown/FrontMatter.h"
#include "core/markdown/MarkdownBlock.h"
#include "core/markdown/MarkdownParser.h"
#include "core/project-model/Paths.h"

#include <QStringView>

#include <vector>

// The reading blocks' builder, apart from the note's front matter and parser. Only
// MarkdownBlock::blocks and its tests call it.
namespace pennwick::BlockBuilding {

// The blocks of a note with these properties and this body, as `parsed` reads the body
// (its texts move into the blocks); without a parse (the parser refused the body) the
// body becomes one plain paragraph.
std::vector<MarkdownBlock> build(std::vector<NoteProperty> properties, QStringView body, ParsedMarkdown* parsed,
                                 const FolderPath& folder);

}  // namespace pennwick::BlockBuilding
