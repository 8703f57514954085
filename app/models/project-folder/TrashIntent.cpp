/*
 * Turns the record of a running move to the trash, or of a put back, into one compact JSON object
 * and back. Items are written as pairs of the item and its location, the pictures as two lists of
 * from and to pairs, one for copies and one for moves. Decoding checks the format and the kind
 * first, then each list, and gives nothing at all when a part does not fit, so that no half of a
 * record is acted upon.
 */
#include "app/models/project-folder/TrashIntent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pennwick {

namespace {

// The record's form; a record of another form is not ours to finish.
constexpr int trashRecordFormat = 1;

// Pictures are written in the form of a NotePath, and transfersFrom() turns them back into
// ImageFile.
QJsonArray transfersJson(const std::vector<ImageTransfer>& transfers)
{
    QJsonArray out;
    for (const ImageTransfer& transfer : transfers)
        out.append(QJsonArray {NotePath(transfer.from.folder, transfer.from.filename).toJson(),
                               NotePath(transfer.to.folder, transfer.to.filename).toJson()});
    return out;
}

std::optional<std::vector<ImageTransfer>> transfersFrom(const QJsonValue& value)
{
    // The encoder writes both lists even when they are empty, so a missing one marks a damaged
    // record and not a plan without pictures.
    if (!value.isArray())
        return std::nullopt;
    std::vector<ImageTransfer> out;
    for (const QJsonValue& pair : value.toArray()) {
        auto from = NotePath::fromJson(pair.toArray().at(0));
        auto to = NotePath::fromJson(pair.toArray().at(1));
        if (!from || !to)
            return std::nullopt;
        out.push_back(ImageTransfer {ImageFile(from->folder, from->filename), ImageFile(to->folder, to->filename)});
    }
    return out;
}

}  // namespace

QByteArray TrashIntent::encode() const
{
    QJsonArray entries;
    for (const TrashedItem& entry : items)
        entries.append(QJsonArray {entry.item.toJson(), entry.location.toJson()});
    // These keys and the two words for the kind are what decode() looks for; changing one calls
    // for another format number, or records already on disk are refused or misread.
    const QJsonObject object {
        {QStringLiteral("format"), trashRecordFormat},
        {QStringLiteral("kind"), kind == Kind::trash ? QStringLiteral("trash") : QStringLiteral("putBack")},
        {QStringLiteral("items"), entries},
        {QStringLiteral("copies"), transfersJson(pictures.copies)},
        {QStringLiteral("moves"), transfersJson(pictures.moves)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<TrashIntent> TrashIntent::decode(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing format reads as 0 and is refused like any other unknown one.
    if (object.value(QStringLiteral("format")).toInt() != trashRecordFormat)
        return std::nullopt;
    TrashIntent intent;
    const QString kind = object.value(QStringLiteral("kind")).toString();
    // An unknown kind is refused rather than left at the default, which would take a put back for
    // a move to the trash.
    if (kind == u"trash")
        intent.kind = Kind::trash;
    else if (kind == u"putBack")
        intent.kind = Kind::putBack;
    else
        return std::nullopt;
    const QJsonValue entries = object.value(QStringLiteral("items"));
    if (!entries.isArray())
        return std::nullopt;
    for (const QJsonValue& pair : entries.toArray()) {
        auto item = ProjectItem::fromJson(pair.toArray().at(0));
        auto location = ProjectItem::fromJson(pair.toArray().at(1));
        if (!item || !location)
            return std::nullopt;
        intent.items.push_back(TrashedItem {std::move(*item), std::move(*location)});
    }
    auto copies = transfersFrom(object.value(QStringLiteral("copies")));
    auto moves = transfersFrom(object.value(QStringLiteral("moves")));
    if (!copies || !moves)
        return std::nullopt;
    intent.pictures = ImagePlan {std::move(*copies), std::move(*moves)};
    return intent;
}

}  // namespace pennwick
