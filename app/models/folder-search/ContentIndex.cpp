/*
 * Turns the words into query text and puts it to the index, which is left unasked when there is no
 * text.
 */
#include "app/models/folder-search/ContentIndex.h"

namespace pennwick {

IndexAnswer runIndexQuery(ContentIndex& index, const std::vector<QString>& words, IndexMatch match,
                          const QString& scope, const CancelToken& cancel)
{
    const auto predicate = IndexQuery::predicate(words, match);
    if (!predicate)
        return IndexAnswer::none();
    return index.query(*predicate, scope, cancel);
}

}  // namespace pennwick
