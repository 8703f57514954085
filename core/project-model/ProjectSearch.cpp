/*
 * Holds a typed query and the platform search's answer together: settingText drops the old answer
 * when the query changes, receivingResults takes an answer only while its words are still current,
 * and the sidebar functions depend on whether a query is active.
 */
#include "core/project-model/ProjectSearch.h"

#include "core/text/Text.h"

namespace pennwick {

bool operator==(const OpenNoteText& a, const OpenNoteText& b)
{
    return a.path == b.path && text::equal(a.text, b.text);
}

void ProjectSearch::settingText(QStringView text)
{
    SearchQuery parsed = SearchQuery::parse(text);
    if (parsed == query)
        return;
    query = std::move(parsed);
    hits.reset();
    openNote.reset();
}

void ProjectSearch::receivingResults(const std::vector<QString>& words, std::unordered_set<NotePath> notes,
                                     const std::optional<OpenNoteText>& open)
{
    if (!SearchWords::equal(words, query.words()))
        return;
    hits = SearchHits{query, std::move(notes)};
    // Judged once, as the answer arrives; later edits to the open note do not change it here.
    if (open)
        openNote = OpenNoteMatch{open->path, query.matches(open->path.title(), open->text)};
    else
        openNote.reset();
}

FolderSelection ProjectSearch::unlessSearching(const FolderSelection& selected) const
{
    return query.isActive() ? FolderSelection::allNotes() : selected;
}

std::optional<FolderSelection> ProjectSearch::changedSelection(const FolderSelection& picked,
                                                               const FolderSelection& current) const
{
    // Compared with the row shown: picking the stored folder during a search is still a change.
    if (picked == unlessSearching(current))
        return std::nullopt;
    return picked;
}

}  // namespace pennwick
