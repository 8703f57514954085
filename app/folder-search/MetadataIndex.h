#pragma once

#include "app/folder-search/IndexQuery.h"
#include "platform/execution/CancelToken.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pennwick {

// What the metadata index answered: no answer (no query could be made or run), the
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

// The desktop's index of file contents, asked once per query over one folder. It may
// block its caller until it has answered.
class MetadataIndex {
public:
    virtual ~MetadataIndex() = default;
    virtual IndexAnswer query(const QString& predicate, const QString& scope, const CancelToken& cancel) = 0;
};

// A Linux desktop has no content index that every distribution keeps, so none is
// asked: every search reads the notes.
class NoMetadataIndex final : public MetadataIndex {
public:
    IndexAnswer query(const QString&, const QString&, const CancelToken&) override { return IndexAnswer::none(); }
};

// Makes the query text for `words` and asks `index` over `scope`; none when there is
// no query to make.
IndexAnswer runIndexQuery(MetadataIndex& index, const std::vector<QString>& words, IndexMatch match,
                          const QString& scope, const CancelToken& cancel);

}  // namespace pennwick
