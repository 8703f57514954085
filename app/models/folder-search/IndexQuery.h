#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

// Which question a content-index query asks.
enum class IndexMatch {
    allWords,   // every word must match
    anyWord,    // one word is enough
    noteFiles,  // any note file in the scope, whatever its content (the probe)
};

// The query text handed to a content index: words matched case- and
// diacritic-insensitively at word starts of a file's text or name.
namespace IndexQuery {

// A backslash before every backslash, double quote, asterisk and question mark, so a
// typed word is never read as a wildcard or the end of the value.
QString escaped(QStringView word);
// The clause matching `word` at the start of a word of the file's text or name.
QString termClause(QStringView word);
// The whole query; none when there is nothing to ask (no words).
std::optional<QString> predicate(const std::vector<QString>& words, IndexMatch match);

}  // namespace IndexQuery

}  // namespace pennwick
