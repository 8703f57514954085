#pragma once

#include "app/models/folder-search/IndexQuery.h"
#include "platform/execution/CancelToken.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pennwick {

// What a content index answered: no answer (no query could be made or run), the
// waiting was cancelled, or the paths of the matching files in result order.
struct IndexAnswer {
    enum class Kind { none, cancelled, paths };
    Kind kind = Kind::none;
    QStringList paths;

    static IndexAnswer none() { return {}; }
    static IndexAnswer cancelled() { return {Kind::cancelled, {}}; }
    static IndexAnswer found(QStringList paths) { return {Kind::paths, std::move(paths)}; }
    friend bool operator==(const IndexAnswer&, const IndexAnswer&) = default;
};

// An index of file contents, asked once per query over one folder. It may block its
// caller until it has answered. A Linux desktop has none that every distribution keeps,
// so the program asks none and every search reads the notes; tests stand one in to
// show how an answer would be taken.
class ContentIndex {
public:
    virtual ~ContentIndex() = default;
    virtual IndexAnswer query(const QString& predicate, const QString& scope, const CancelToken& cancel) = 0;
};

// Makes the query text for `words` and asks `index` over `scope`; none when there is
// no query to make.
IndexAnswer runIndexQuery(ContentIndex& index, const std::vector<QString>& words, IndexMatch match,
                          const QString& scope, const CancelToken& cancel);

}  // namespace pennwick
