#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/Paths.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <unordered_set>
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

// The notes whose saved text the platform's search found for a query.
struct SearchHits {
    SearchQuery query;
    std::unordered_set<NotePath> notes;
    friend bool operator==(const SearchHits&, const SearchHits&) = default;
};

// The open note's current text, unsaved changes included.
struct OpenNoteText {
    NotePath path;
    QString text;
    friend bool operator==(const OpenNoteText& a, const OpenNoteText& b);
};

// The search state: the current query and, once the platform search has answered for
// it, its hits and whether the open note matches by its current text.
struct ProjectSearch {
    struct OpenNoteMatch {
        NotePath path;
        bool matches = false;
        friend bool operator==(const OpenNoteMatch&, const OpenNoteMatch&) = default;
    };

    SearchQuery query;
    std::optional<SearchHits> hits;
    std::optional<OpenNoteMatch> openNote;

    // Whether the search waits for the platform search's answer.
    bool isWaiting() const { return query.isActive() && !hits; }

    // A new query clears the hits; the same words keep them.
    void settingText(QStringView text);
    // An answer for `words`; answers to an older query are ignored.
    void receivingResults(const std::vector<QString>& words, std::unordered_set<NotePath> notes,
                          const std::optional<OpenNoteText>& open);

    // The sidebar row shown: All Notes while searching.
    FolderSelection unlessSearching(const FolderSelection& selected) const;
    // The folder to select after the user picked a row; none when the pick changes
    // nothing. Any pick during a search ends it.
    std::optional<FolderSelection> changedSelection(const FolderSelection& picked,
                                                    const FolderSelection& current) const;

    friend bool operator==(const ProjectSearch&, const ProjectSearch&) = default;
};

}  // namespace pennwick
