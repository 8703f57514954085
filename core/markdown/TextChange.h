#pragma once

#include "core/text/Hashing.h"
#include "core/text/ParagraphRange.h"
#include "core/text/Text.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace pennwick {

struct NotePath;

// One edit of a note's text: replace `range` by `replacement`, then select `selection`.
// Positions are UTF-16 units of the note's text.
struct TextChange {
    text::TextRange range;
    QString replacement;
    text::TextRange selection;

    // Whether the change still fits `text`: the range lies inside it and, when given,
    // holds the expected text. A change that would cut a surrogate pair in two, or put
    // a lone surrogate in, never fits: the note's bytes could not hold the result.
    bool canApply(QStringView text, std::optional<QStringView> expected = std::nullopt) const;

    // A selection carried across the replacement of `replaced` by `replacementLength`
    // units made elsewhere. A caret at an insertion point ends up behind the insertion.
    static text::TextRange movedSelection(text::TextRange selection, text::TextRange replaced,
                                          qsizetype replacementLength);

    friend bool operator==(const TextChange& a, const TextChange& b)
    {
        return a.range == b.range && text::equal(a.replacement, b.replacement) && a.selection == b.selection;
    }
};

// What committing the title field means: rename the note, or nothing.
class TitleEdit {
public:
    enum class Kind { rename, keep };

    static TitleEdit rename(QString name) { return TitleEdit(Kind::rename, std::move(name)); }
    static TitleEdit keep() { return TitleEdit(Kind::keep, {}); }

    // The typed title, trimmed, when it is not empty and differs from the note's title.
    // Neither the characters nor the uniqueness of the name are checked here.
    static TitleEdit forTitle(QStringView typed, const NotePath& note);

    Kind kind() const { return kind_; }
    bool isRename() const { return kind_ == Kind::rename; }
    // The new name; empty for keep.
    const QString& name() const { return name_; }

    std::size_t hash() const;
    friend bool operator==(const TitleEdit& a, const TitleEdit& b)
    {
        return a.kind_ == b.kind_ && text::equal(a.name_, b.name_);
    }

private:
    TitleEdit(Kind k, QString n) : kind_(k), name_(std::move(n)) {}
    Kind kind_;
    QString name_;
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::TitleEdit);
