/*
 * Reads the payload out of a block's kind, compares kinds by content, and turns a note's text into
 * reading blocks. The accessors ask the variant for their own payload type, so a kind of another
 * case gives none or null instead of throwing. Copies of a block share one table or picture, so
 * the comparison looks through the pointer. To build blocks, the front matter is cut off, wiki
 * links are rewritten when targets are given, and the parsed body goes to the builder.
 */
#include "core/markdown/MarkdownBlock.h"

#include "core/markdown/BlockBuilder.h"
#include "core/markdown/ImageReference.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/ReadingText.h"
#include "core/text/Text.h"

namespace pennwick {

std::optional<QString> MarkdownTable::headerText(qsizetype column) const
{
    if (column < 0 || column >= qsizetype(header.size()))
        return std::nullopt;
    return header[std::size_t(column)].string();
}

std::vector<QString> MarkdownTable::columnTexts(qsizetype column) const
{
    std::vector<QString> texts;
    texts.reserve(rows.size());
    // A row too short for the column adds an empty string instead of being skipped, so entry i of
    // the result belongs to row i.
    for (const std::vector<AttributedText>& row : rows)
        texts.push_back(column >= 0 && column < qsizetype(row.size()) ? row[std::size_t(column)].string() : QString());
    return texts;
}

std::optional<HeadingLevel> MarkdownBlock::Kind::headingLevel() const
{
    const HeadingLevel* level = std::get_if<HeadingLevel>(&payload_);
    return level ? std::optional(*level) : std::nullopt;
}

std::optional<QString> MarkdownBlock::Kind::language() const
{
    const Code* code = std::get_if<Code>(&payload_);
    return code ? code->language : std::nullopt;
}

const MarkdownTable* MarkdownBlock::Kind::table() const
{
    const auto* table = std::get_if<std::shared_ptr<const MarkdownTable>>(&payload_);
    return table ? table->get() : nullptr;
}

std::shared_ptr<const MarkdownTable> MarkdownBlock::Kind::sharedTable() const
{
    const auto* table = std::get_if<std::shared_ptr<const MarkdownTable>>(&payload_);
    return table ? *table : nullptr;
}

MarkdownBlock::Kind MarkdownBlock::Kind::image(MarkdownImage image)
{
    return Kind(Case::image, std::make_shared<const MarkdownImage>(std::move(image)));
}

const MarkdownImage* MarkdownBlock::Kind::image() const
{
    const auto* image = std::get_if<std::shared_ptr<const MarkdownImage>>(&payload_);
    return image ? image->get() : nullptr;
}

std::shared_ptr<const MarkdownImage> MarkdownBlock::Kind::sharedImage() const
{
    const auto* image = std::get_if<std::shared_ptr<const MarkdownImage>>(&payload_);
    return image ? *image : nullptr;
}

const std::vector<NoteProperty>* MarkdownBlock::Kind::properties() const
{
    return std::get_if<std::vector<NoteProperty>>(&payload_);
}

bool operator==(const MarkdownBlock::Kind& a, const MarkdownBlock::Kind& b)
{
    if (a.case_ != b.case_)
        return false;
    switch (a.case_) {
    case MarkdownBlock::Kind::Case::heading:
        return a.headingLevel() == b.headingLevel();
    case MarkdownBlock::Kind::Case::code: {
        const std::optional<QString> la = a.language();
        const std::optional<QString> lb = b.language();
        // A missing hint is not the same as an empty one: the two blocks must agree on having a
        // hint before the texts are compared.
        return la.has_value() == lb.has_value() && (!la || text::equal(*la, *lb));
    }
    case MarkdownBlock::Kind::Case::table:
        // Copies of one block hold the same pointer and match without a walk over the cells;
        // separately built tables are compared by content.
        return a.table() == b.table() || *a.table() == *b.table();
    case MarkdownBlock::Kind::Case::image:
        return a.image() == b.image() || *a.image() == *b.image();
    case MarkdownBlock::Kind::Case::properties:
        return *a.properties() == *b.properties();
    case MarkdownBlock::Kind::Case::paragraph:
    case MarkdownBlock::Kind::Case::rule:
        return true;
    }
    return false;
}

std::vector<MarkdownBlock> MarkdownBlock::blocks(QStringView text, const FolderPath& folder, const WikiTargets* targets)
{
    const std::optional<text::TextRange> frontMatter = FrontMatter::range(text);
    QString rewritten;
    QStringView body = frontMatter ? text.sliced(std::min(frontMatter->end(), text.size())) : text;
    if (targets) {
        // `body` is only a view, so `rewritten` is declared outside this branch: it has to live
        // until the builder has run.
        rewritten = WikiLinks::markdownBody(text, frontMatter, folder, *targets);
        body = rewritten;
    }
    std::optional<ParsedMarkdown> parsed = MarkdownParser::parse(body);
    // The properties are read from the whole text, since `body` no longer holds the front matter.
    // A failed parse passes null, and the builder still gets the body itself.
    return BlockBuilding::build(FrontMatter::properties(text), body, parsed ? &*parsed : nullptr, folder);
}

}  // namespace pennwick
