#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace pennwick {

namespace text {
class FoldedText;
}

// The words typed in the search field. Active when it has at least one word.
class SearchQuery {
public:
    SearchQuery() = default;
    // Words as given; `parse` is what drops empty words and duplicates.
    explicit SearchQuery(std::vector<QString> words);

    // Splits at white space, drops NUL, U+FFFE and U+FFFF, and keeps the first of the
    // words that fold alike, as typed.
    static SearchQuery parse(QStringView text);

    const std::vector<QString>& words() const { return words_; }
    bool isActive() const { return !words_.empty(); }
    // Each word folded, ignoring letter case and diacritics.
    const std::vector<QString>& foldedWords() const { return folded_; }

    // Whether `word` occurs in `text` at the start of a word, ignoring letter case and
    // diacritics: at the text's start or after a character that is neither a letter
    // nor a number. A word that begins with a character of a script written without
    // spaces (Chinese, Japanese, Thai, Lao, Khmer, Myanmar) matches anywhere.
    static bool wordMatches(QStringView word, QStringView text);
    // Every word matches the title or the text; a query without words matches all.
    bool matches(const QString& title, const QString& text) const;
    // Every word matches the title alone; a title of ASCII is scanned without folding it,
    // so a search's listing can ask it of every note in the project.
    bool matchesTitle(const QString& title) const;
    // The same on texts already folded, which is how a search of many notes folds
    // each text once.
    bool matches(const text::FoldedText& title, const text::FoldedText& text) const;

    friend bool operator==(const SearchQuery& a, const SearchQuery& b);

private:
    std::vector<QString> words_;
    std::vector<QString> folded_;
};

namespace SearchWords {
bool equal(const std::vector<QString>& a, const std::vector<QString>& b);
// `foldedWord` (from SearchQuery::foldedWords) at a word start of `text`.
bool occursAtWordStart(const QString& foldedWord, const text::FoldedText& text);
}  // namespace SearchWords

}  // namespace pennwick
