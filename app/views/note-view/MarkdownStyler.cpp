#include "app/views/note-view/MarkdownStyler.h"

#include "app/models/note-document/NoteDocument.h"

#include "core/markdown/InlineStyles.h"
#include "core/markdown/LineDisplay.h"
#include "core/markdown/PictureLine.h"

#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>

namespace pennwick {

namespace {

using text::TextRange;

constexpr int current = 1;  // a block's user state once styled; Qt starts blocks at -1
constexpr int stale = 0;    // styled before, to be styled again: its formats may still be set
constexpr int unstyled = -1;

// Marks a block for styling again, keeping what tells a block ever styled from one never
// styled, which holds no formats.
void markForStyling(QTextBlock& b)
{
    if (b.userState() != unstyled)
        b.setUserState(stale);
}

const LineLook& plainLook()
{
    static const LineLook look;
    return look;
}

TextRange unite(TextRange a, TextRange b)
{
    const qsizetype lower = std::min(a.location, b.location);
    return {lower, std::max(a.end(), b.end()) - lower};
}

std::vector<TextRange> clamped(std::vector<TextRange> ranges, qsizetype length)
{
    for (TextRange& r : ranges) {
        r.location = std::clamp<qsizetype>(r.location, 0, length);
        r.length = std::clamp<qsizetype>(r.length, 0, length - r.location);
    }
    return ranges;
}

}  // namespace

MarkdownStyler::MarkdownStyler() : colours_(EditorColours::from(QGuiApplication::palette())) {}

MarkdownStyler::~MarkdownStyler() { detach(); }

void MarkdownStyler::attach(NoteDocument* note, const QFont& body)
{
    detach();
    note_ = note;
    document_ = note ? note->textDocument() : nullptr;
    letters_ = EditorLetters(body);
    styled_.clear();
    if (!note)
        return;
    // A long note's roles were read on the writer's thread as it opened, or kept by the
    // styler before this one; only a note from memory is read here.
    std::optional<BlockMap> kept = note->takeBlocks();
    blocks_ = kept ? std::move(*kept) : BlockMap(text());
    changeConnection_ = QObject::connect(note, &NoteDocument::textEdited, document_,
                                         [this](qsizetype p, qsizetype r, qsizetype a) { edited(p, r, a); });
    // The edit's own signals (the cursor's among them) come before Qt says it has ended.
    changedConnection_ = QObject::connect(document_, &QTextDocument::contentsChanged, document_, [this] {
        if (!editing_)
            return;
        editing_ = false;
        if (editEnded_)
            editEnded_();
    });
    // No block of the note holds a look yet (a styler before this one left none), so there
    // is nothing to mark: a long note is not walked block by block to find that out.
    document_->markContentsDirty(0, document_->characterCount());
}

void MarkdownStyler::detach()
{
    QObject::disconnect(changeConnection_);
    QObject::disconnect(changedConnection_);
    // The map followed every edit: the next styler of this text takes it as it is.
    if (follows())
        note_->keepBlocks(std::exchange(blocks_, BlockMap()));
    if (document_ && !styled_.empty()) {
        // Leave the document as it would be without us: no formats, no looks. Only the
        // blocks ever styled have any, and asking any other for its layout would make one
        // for each line of the note.
        forEachStyled([](QTextBlock& b) {
            if (b.userState() == unstyled)
                return;
            if (b.layout() && !b.layout()->formats().isEmpty())
                b.layout()->clearFormats();
            b.setUserData(nullptr);
            b.setUserState(unstyled);
        });
        const qsizetype length = document_->characterCount();
        const qsizetype from = std::clamp<qsizetype>(styled_.spans().front().from, 0, length);
        const qsizetype to = std::clamp<qsizetype>(styled_.spans().back().to, from, length);
        document_->markContentsDirty(int(from), int(to - from));
    }
    styled_.clear();
    document_ = nullptr;
    note_ = nullptr;
    editing_ = false;
}

template <typename F>
void MarkdownStyler::forEachStyled(F f)
{
    const qsizetype last = document_->characterCount() - 1;
    for (const StyledSpans::Span& span : styled_.spans())
        for (QTextBlock b = document_->findBlock(int(std::clamp<qsizetype>(span.from, 0, last)));
             b.isValid() && b.position() < span.to; b = b.next())
            f(b);
}

bool MarkdownStyler::follows() const { return note_ && document_ && note_->textDocument() == document_; }

QStringView MarkdownStyler::text() const { return follows() ? note_->textInBlocks() : QStringView(); }

void MarkdownStyler::setLetters(const QFont& body)
{
    if (body == letters_.body())
        return;
    letters_ = EditorLetters(body);
    restyleAll();
}

void MarkdownStyler::setColours(const EditorColours& colours)
{
    colours_ = colours;
    restyleAll();
}

bool MarkdownStyler::setPictureSource(std::optional<FolderPath> folder, const WikiTargets& targets)
{
    folder_ = std::move(folder);
    if (targets_ == targets)
        return false;
    targets_ = targets;
    return true;
}

std::vector<qsizetype> MarkdownStyler::embedParagraphs() const
{
    if (!folder_)
        return {};
    return MarkdownImages::embedLines(text(), blocks_.fences(), *folder_, targets_);
}

std::optional<PictureShown> MarkdownStyler::pictureShown(const ImageFile& file, double containerWidth)
{
    auto it = known_.find(file);
    if (it == known_.end()) {
        known_.emplace(file, PictureState::loading());
        request(PictureRequest::load(file));
        return std::nullopt;
    }
    const PictureState& state = it->second;
    if (state.kind != PictureState::Kind::decoded || containerWidth <= 0)
        return std::nullopt;
    if (state.width < 1 || state.height < 1)
        return PictureShown{state.pixels, 0, 0};
    const double width = std::min(containerWidth, double(state.width));
    return PictureShown{state.pixels, width, width * state.height / state.width};
}

std::optional<PictureState> MarkdownStyler::pictureState(const ImageFile& file) const
{
    auto it = known_.find(file);
    return it == known_.end() ? std::nullopt : std::optional(it->second);
}

void MarkdownStyler::setPictureState(const ImageFile& file, std::optional<PictureState> state)
{
    if (state)
        known_[file] = *state;
    else
        known_.erase(file);
}

LineContext MarkdownStyler::contextAt(qsizetype start) const
{
    LineContext c = blocks_.context(start);
    if (start > 0)
        c.roleAbove = blocks_.context(text::paragraphStart(text(), start - 1)).role;
    return c;
}

LineShape MarkdownStyler::shapeAt(TextRange paragraph, bool isFirst, bool isLast) const
{
    return LineShape(text().mid(paragraph.location, paragraph.length), contextAt(paragraph.location),
                     isFirst, isLast);
}

std::vector<TextRange> MarkdownStyler::edgeParagraphs(TextRange p, qsizetype delta) const
{
    std::vector<TextRange> out;
    const QStringView note = text();
    const qsizetype length = note.size();
    if (p.end() < length) {
        const TextRange next{p.end(), text::paragraphEnd(note, p.end()) - p.end()};
        const bool wasFirst = p.end() - delta == 0;
        const bool isFirst = p.end() == 0;
        if (wasFirst != isFirst) {
            const bool isLast = next.end() == length;
            if (!(shapeAt(next, true, isLast) == shapeAt(next, false, isLast)))
                out.push_back(next);
        }
    }
    if (p.location > 0) {
        const qsizetype start = text::paragraphStart(note, p.location - 1);
        const TextRange before{start, p.location - start};
        const qsizetype f = p.location;
        const bool isLast = f == length;
        const bool wasLast = length - f == delta;
        if (isLast != wasLast && !(shapeAt(before, start == 0, true) == shapeAt(before, start == 0, false)))
            out.push_back(before);
    }
    return out;
}

void MarkdownStyler::rebuild()
{
    blocks_ = BlockMap(text());
    lastRestyle_ = TextRange{0, text().size()};
    restyleAll();
}

void MarkdownStyler::edited(qsizetype position, qsizetype removed, qsizetype added)
{
    if (!follows())
        return;
    styled_.edited(position, removed, added);
    editing_ = true;
    const QStringView note = text();
    if (position == 0 && added == note.size()) {
        rebuild();
        return;
    }

    const TextRange edited{position, added};
    const qsizetype delta = added - removed;
    const std::optional<TextRange> roles = blocks_.update(note, edited, delta);
    const TextRange p = text::paragraphRange(note, edited);
    TextRange all = p;
    if (roles)
        all = unite(all, *roles);
    for (const TextRange& edge : edgeParagraphs(p, delta))
        all = unite(all, edge);
    // A setext heading's space above depends on the line above being one too, which the
    // block map does not count as a change of the line below.
    if (all.end() < note.size() && blocks_.context(all.end()).role.kind() == LineRole::Kind::setextHeading)
        all = unite(all, {all.end(), text::paragraphEnd(note, all.end()) - all.end()});

    lastRestyle_ = all == p ? std::nullopt : std::optional(all);
    markStale(all.location, all.end());
    if (all.location < p.location || all.end() > p.end())
        document_->markContentsDirty(int(all.location), int(all.length));
}

void MarkdownStyler::markStale(qsizetype from, qsizetype to)
{
    for (QTextBlock b = document_->findBlock(int(from)); b.isValid(); b = b.next()) {
        markForStyling(b);
        if (b.position() + b.length() >= to)
            break;
    }
}

void MarkdownStyler::restyle(const std::vector<qsizetype>& locations)
{
    if (!document_)
        return;
    for (qsizetype at : locations) {
        if (at < 0 || at > text().size())
            continue;
        QTextBlock b = document_->findBlock(int(at));
        if (!b.isValid())
            continue;
        markForStyling(b);
        document_->markContentsDirty(b.position(), b.length());
    }
}

void MarkdownStyler::restyleAll()
{
    if (!document_)
        return;
    // A block never styled, or let go of, is styled afresh anyway.
    forEachStyled([](QTextBlock& b) { markForStyling(b); });
    document_->markContentsDirty(0, document_->characterCount());
}

StyledBlock* MarkdownStyler::styledBlock(const QTextBlock& block) const
{
    return static_cast<StyledBlock*>(block.userData());
}

bool MarkdownStyler::isCurrent(const QTextBlock& block) const { return block.userState() == current; }

const LineLook& MarkdownStyler::look(const QTextBlock& block)
{
    if (!follows() || !block.isValid())
        return plainLook();
    if (block.userState() == current) {
        StyledBlock* data = styledBlock(block);
        return data ? data->look : plainLook();
    }
    const QStringView note = text();
    const qsizetype start = block.position();
    const qsizetype contentsEnd = std::min<qsizetype>(start + block.length() - 1, note.size());
    QTextBlock b = block;
    b.setUserState(current);
    styled_.add(start, start + block.length());
    // The empty block after a final line break is no paragraph of the note.
    if (start > note.size() || (start == note.size() && start > 0)) {
        if (b.layout() && !b.layout()->formats().isEmpty())
            b.layout()->clearFormats();
        b.setUserData(nullptr);
        return plainLook();
    }

    ParagraphInput input;
    input.text = note.mid(start, contentsEnd - start);
    input.context = contextAt(start);
    input.isFirst = start == 0;
    input.isLast = std::min<qsizetype>(start + block.length(), note.size()) == note.size();
    input.selection = selectionInParagraph(selection_, start, contentsEnd, contentsEnd + 1);
    input.folder = folder_ ? &*folder_ : nullptr;
    input.targets = &targets_;
    input.pictureShown = [this](const ImageFile& f) { return pictureShown(f, containerWidth_); };
    StyledParagraph styled = styleParagraph(input, letters_, colours_);

    QTextLayout* layout = b.layout();
    if (layout && (!styled.formats.isEmpty() || !layout->formats().isEmpty())) {
        layout->setFormats(styled.formats);
        // Formats set on a block's layout note a pending change of the document, which
        // would widen the next edit's change to reach this block; take it now.
        document_->markContentsDirty(int(start), block.length());
    }
    if (!styled.isStyled()) {
        b.setUserData(nullptr);
        return plainLook();
    }
    auto* data = new StyledBlock;
    data->look = std::move(styled.look);
    b.setUserData(data);
    return data->look;
}

bool MarkdownStyler::forget(const QTextBlock& block)
{
    if (!block.isValid() || block.userState() == unstyled)
        return false;
    QTextBlock b = block;
    b.setUserData(nullptr);
    // With its formats gone the block is as one never styled, which nothing has to take
    // off again.
    b.setUserState(unstyled);
    styled_.remove(b.position(), b.position() + b.length());
    QTextLayout* layout = b.layout();
    if (!layout || layout->formats().isEmpty())
        return false;
    layout->clearFormats();
    // As in look(): the pending change the formats noted is taken now, so that it never
    // widens the next edit's.
    if (document_)
        document_->markContentsDirty(b.position(), b.length());
    return true;
}

std::vector<qsizetype> MarkdownStyler::selectionChanged(std::vector<TextRange> ranges)
{
    const QStringView note = text();
    const qsizetype length = note.size();
    ranges = clamped(std::move(ranges), length);
    std::vector<TextRange> old = clamped(std::exchange(selection_, ranges), length);

    std::vector<qsizetype> starts;
    for (const auto* set : {&old, &ranges})
        for (const TextRange& r : *set) {
            const text::ParagraphBounds bounds = text::paragraphBounds(note, r);
            qsizetype at = bounds.start;
            do {
                starts.push_back(at);
                at = text::paragraphEnd(note, at);
            } while (at < bounds.end);
        }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    std::vector<qsizetype> changed;
    for (qsizetype start : starts) {
        qsizetype contentsEnd = 0;
        const qsizetype end = text::paragraphEnd(note, start, &contentsEnd);
        const std::vector<UnitRange> before = selectionInParagraph(old, start, contentsEnd, end);
        const std::vector<UnitRange> after = selectionInParagraph(ranges, start, contentsEnd, end);
        if (before == after)
            continue;
        const QStringView line = note.mid(start, contentsEnd - start);
        const std::vector<MarkdownStyle> styles = MarkdownStyle::styles(line, contextAt(start));
        if (!(LineDisplay(line, styles, before) == LineDisplay(line, styles, after)))
            changed.push_back(start);
    }
    return changed;
}

}  // namespace pennwick
