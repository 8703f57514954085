#include "app/models/project-folder/RelocationIntent.h"


#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pennwick {

namespace {

// The record's form; a record of another form is not ours to finish.
constexpr int recordFormat = 1;

template <typename Path>
QJsonArray pathsJson(const std::vector<Path>& paths)
{
    QJsonArray out;
    for (const Path& path : paths)
        out.append(NotePath(path.folder, path.filename).toJson());
    return out;
}

template <typename Path>
std::optional<std::vector<Path>> pathsFrom(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<Path> out;
    for (const QJsonValue& item : value.toArray()) {
        auto path = NotePath::fromJson(item);
        if (!path)
            return std::nullopt;
        out.emplace_back(std::move(path->folder), std::move(path->filename));
    }
    return out;
}

}  // namespace

QByteArray RelocationIntent::encode() const
{
    QJsonObject object {{QStringLiteral("format"), recordFormat}};
    if (relocation.isFolder()) {
        object.insert(QStringLiteral("folderFrom"), relocation.folderMove().from.toJson());
        object.insert(QStringLiteral("folderTo"), relocation.folderMove().to.toJson());
    } else {
        QJsonArray moves;
        for (const auto& [from, to] : relocation.noteMoves())
            moves.append(QJsonArray {from.toJson(), to.toJson()});
        object.insert(QStringLiteral("noteMoves"), moves);
    }
    object.insert(QStringLiteral("notes"), pathsJson(notes));
    object.insert(QStringLiteral("images"), pathsJson(images));
    object.insert(QStringLiteral("candidates"), pathsJson(candidates));
    QJsonArray transfers;
    for (const ImageTransfer& transfer : carried)
        transfers.append(QJsonArray {NotePath(transfer.from.folder, transfer.from.filename).toJson(),
                                     NotePath(transfer.to.folder, transfer.to.filename).toJson()});
    object.insert(QStringLiteral("carried"), transfers);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RelocationIntent> RelocationIntent::decode(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toInt() != recordFormat)
        return std::nullopt;

    std::optional<Relocation> relocation;
    if (object.contains(QStringLiteral("folderFrom"))) {
        auto from = FolderPath::fromJson(object.value(QStringLiteral("folderFrom")));
        auto to = FolderPath::fromJson(object.value(QStringLiteral("folderTo")));
        if (!from || !to)
            return std::nullopt;
        relocation = Relocation::folder(std::move(*from), std::move(*to));
    } else {
        Relocation::NoteMap moves;
        for (const QJsonValue& pair : object.value(QStringLiteral("noteMoves")).toArray()) {
            auto from = NotePath::fromJson(pair.toArray().at(0));
            auto to = NotePath::fromJson(pair.toArray().at(1));
            if (!from || !to)
                return std::nullopt;
            moves.emplace(std::move(*from), std::move(*to));
        }
        relocation = Relocation::notes(std::move(moves));
    }

    auto notes = pathsFrom<NotePath>(object.value(QStringLiteral("notes")));
    auto images = pathsFrom<ImageFile>(object.value(QStringLiteral("images")));
    auto candidates = pathsFrom<NotePath>(object.value(QStringLiteral("candidates")));
    if (!notes || !images || !candidates)
        return std::nullopt;
    std::vector<ImageTransfer> carried;
    for (const QJsonValue& pair : object.value(QStringLiteral("carried")).toArray()) {
        auto ends = pathsFrom<ImageFile>(pair);
        if (!ends || ends->size() != 2)
            return std::nullopt;
        carried.push_back(ImageTransfer {(*ends)[0], (*ends)[1]});
    }
    return RelocationIntent {std::move(*relocation), std::move(*notes), std::move(*images), std::move(*candidates),
                             std::move(carried)};
}

}  // namespace pennwick
