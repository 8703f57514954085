#pragma once

#include "core/markdown/StartList.h"
#include "core/text/ParagraphRange.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

struct FenceMapEntry;

// Whether an edit report fits the text after the edit: the replacement lies inside it
// and the replaced text had no negative length.
inline bool isConsistentEdit(qsizetype textLength, text::TextRange edited, qsizetype delta)
{
    return edited.location >= 0 && edited.length >= 0 && edited.end() <= textLength && edited.length - delta >= 0;
}

// The character and run length of a code fence ("```" or "~~~", three or more).
struct CodeFence {
    char16_t character = u'`';
    qsizetype length = 3;

    friend bool operator==(const CodeFence&, const CodeFence&) = default;

    struct Line;

    // The fence line from `start` to `end` (before its line end) of `text`, if it is one.
    static std::optional<FenceMapEntry> line(QStringView text, qsizetype start, qsizetype end);
    // Every fence line of [location, location + length), which starts at a line start.
    // Only LF, CR and U+2029 end a line here, each on its own: CR LF ends two lines.
    static std::vector<FenceMapEntry> lines(QStringView text, qsizetype location, qsizetype length);
};

// One fence line as read.
struct CodeFence::Line {
    CodeFence fence;
    qsizetype start = 0;   // spaces before the run, 0 to 3
    bool hasInfo = false;  // something other than spaces and tabs follows the run

    friend bool operator==(const Line&, const Line&) = default;

    // The units of one line without its line end.
    static std::optional<Line> parse(QStringView line);
};

struct FenceMapEntry {
    qsizetype start = 0;  // the fence line's first unit in the whole text
    CodeFence::Line line;
    friend bool operator==(const FenceMapEntry&, const FenceMapEntry&) = default;
};

// Every fence line of a note after its front matter, and the fence open after each.
class FenceMap {
public:
    using Entry = FenceMapEntry;

    FenceMap() = default;
    // The fence lines of `text` after `frontMatter` (from its end, or from 0).
    FenceMap(QStringView text, std::optional<text::TextRange> frontMatter);
    // The fence lines of `text` from `headerEnd` on.
    static FenceMap from(QStringView text, qsizetype headerEnd);

    // Element k is the fence open after entry k, none when entry k closes one.
    static std::vector<std::optional<CodeFence>> openFences(const std::vector<Entry>& entries);

    // The fence open at `location`: an opening line gets the state before it, every
    // later line up to and including the closing line gets the open fence.
    std::optional<CodeFence> fence(qsizetype location) const;

    // Brings the map up to date after an edit. `edited` is the replaced range in the new
    // text, `delta` the change in length. Returns the text outside the edit whose fence
    // state changed.
    std::optional<text::TextRange> update(QStringView text, text::TextRange edited, qsizetype delta);
    // The same for an edit that also moved where the front matter ends, to `headerEnd` in
    // the new text. The front matter lies at the text's start, so only the stretch from
    // there to past the edit and both ends is read again; the fences after it keep their
    // entries, and a long note is not read again for a change at its top.
    std::optional<text::TextRange> update(QStringView text, text::TextRange edited, qsizetype delta,
                                          qsizetype headerEnd);

    // The text whose fence state differs between a map before an edit and one built
    // afresh after it.
    static std::optional<text::TextRange> changedRange(const FenceMap& old, const FenceMap& now, QStringView text,
                                                       text::TextRange edited, qsizetype delta);

    qsizetype headerEnd() const { return headerEnd_; }
    qsizetype size() const { return slots_.size(); }
    Entry entry(qsizetype k) const { return slots_[k].entry(); }
    std::optional<CodeFence> openAfter(qsizetype k) const { return slots_[k].open; }
    std::vector<Entry> entries() const;
    std::vector<std::optional<CodeFence>> open() const;

    friend bool operator==(const FenceMap& a, const FenceMap& b)
    {
        return a.headerEnd_ == b.headerEnd_ && a.slots_ == b.slots_;
    }

private:
    struct Slot {
        qsizetype start = 0;
        CodeFence::Line line;
        std::optional<CodeFence> open;
        Entry entry() const { return {start, line}; }
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    // update() with the header's new end given, or mapped through the edit.
    std::optional<text::TextRange> apply(QStringView text, text::TextRange edited, qsizetype delta,
                                         std::optional<qsizetype> headerEnd);
    static std::optional<CodeFence> nextOpen(const std::optional<CodeFence>& open, const CodeFence::Line& line);
    static std::vector<Slot> slotsFor(const std::vector<Entry>& entries, std::optional<CodeFence> open);

    // The open state just before entry k (after entry k - 1).
    std::optional<CodeFence> openBefore(qsizetype k) const { return k == 0 ? std::nullopt : slots_[k - 1].open; }

    StartList<Slot> slots_;
    qsizetype headerEnd_ = 0;
};

}  // namespace pennwick
