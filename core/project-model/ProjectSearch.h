#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/Paths.h"
#include "core/project-model/SearchQuery.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <unordered_set>
#include <vector>

namespace pennwick {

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
