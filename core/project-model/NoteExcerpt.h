#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The plain-text excerpt that rows and cards show under a note's title: the first lines
// of the note with their Markdown markup taken out. Its markup rules are deliberately
// simpler than the editor's: they only have to make a line readable, and they never look
// beyond the line at hand.
namespace pennwick::NoteExcerpt {

inline constexpr int maxLines = 8;
inline constexpr int maxCharacters = 200;  // before the ellipsis

// `text` is the decoded start of the note; `title` its title. A first line that repeats
// the title (letter case ignored) is left out.
QString fromText(QStringView text, QStringView title);

// The excerpt of a note whose text begins with `start`, when `start` alone decides it:
// none when its lines run out before the excerpt has enough, and what follows them
// could still change it.
std::optional<QString> fromStart(QStringView start, QStringView title);

// One line without its markup; possibly empty.
QString cleanLine(QStringView line);

// At most `maxCharacters` characters, cut before a word where one can be, followed by
// "…"; shorter texts come back unchanged.
QString shortened(QStringView text);

}  // namespace pennwick::NoteExcerpt
