/*
 * Turns the record of a running relocation into bytes and back. The written form is one line of
 * compact JSON, with the relocation, the counts of notes and pictures, the candidates and the
 * carried pictures, followed by the notes and then the pictures as zero-ended paths. Reading takes
 * that form and the older one, which is JSON alone. Encoding and decoding must agree on the order
 * of the two path lists, since nothing but the counts tells where one ends. A record that does not
 * fit is refused whole rather than read in part.
 */
#include "app/models/project-folder/RelocationIntent.h"

#include "core/text/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace pennwick {

namespace {

// The record's form; a record of another form is not ours to finish. The first form held
// every path as JSON; the second holds the project's notes and pictures after the JSON
// line, as paths ("/" between the components) each ended by a zero byte: with tens of
// thousands of notes, making JSON of each took longer than the move's own writes.
constexpr int firstFormat = 1;
constexpr int recordFormat = 2;

// Works for notes and pictures alike, as both have a folder and a filename; a picture is written
// in the form of a NotePath.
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
        // One bad path voids the whole list, as a shorter one would look complete to the caller.
        if (!path)
            return std::nullopt;
        out.emplace_back(std::move(path->folder), std::move(path->filename));
    }
    return out;
}

// Gathered as text and made UTF-8 once, not path by path.
template <typename Path>
void appendPaths(const std::vector<Path>& paths, QString& out)
{
    for (const Path& path : paths) {
        for (const QString& component : path.folder.components) {
            out += component;
            out += u'/';
        }
        out += path.filename;
        out += QChar(0);
    }
}

// The paths ending at each zero byte from `at`, `count` of them.
template <typename Path>
std::optional<std::vector<Path>> pathsFrom(const QByteArray& bytes, qsizetype& at, qint64 count)
{
    std::vector<Path> out;
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0)
            return std::nullopt;
        // "A/Left.md" splits into "A" and "Left.md": the last part is the filename and the rest
        // the folder. "Plan.md" leaves no parts over, which is the root folder.
        QStringList components = QString::fromUtf8(QByteArrayView(bytes).sliced(at, end - at)).split(u'/');
        at = end + 1;
        QString filename = components.takeLast();
        // Paths from the record are checked part by part, so "../x.md" is refused for its "..".
        if (!isSafeComponent(filename) ||
            !std::all_of(components.begin(), components.end(), [](const QString& c) { return isSafeComponent(c); }))
            return std::nullopt;
        out.emplace_back(FolderPath(std::move(components)), std::move(filename));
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
    // The first form held arrays under these two keys; here they hold counts, so the format number
    // must be known before they are read.
    object.insert(QStringLiteral("notes"), qint64(notes.size()));
    object.insert(QStringLiteral("images"), qint64(images.size()));
    object.insert(QStringLiteral("candidates"), pathsJson(candidates));
    QJsonArray transfers;
    for (const ImageTransfer& transfer : carried)
        transfers.append(QJsonArray {NotePath(transfer.from.folder, transfer.from.filename).toJson(),
                                     NotePath(transfer.to.folder, transfer.to.filename).toJson()});
    object.insert(QStringLiteral("carried"), transfers);
    if (fromDisk)
        object.insert(QStringLiteral("fromDisk"), true);
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    bytes += '\n';
    QString paths;
    // Room set aside beforehand to save growing the string again and again; longer paths still
    // fit, as it grows when needed.
    paths.reserve(48 * qsizetype(notes.size() + images.size()));
    appendPaths(notes, paths);
    appendPaths(images, paths);
    bytes += paths.toUtf8();
    return bytes;
}

std::optional<RelocationIntent> RelocationIntent::decode(const QByteArray& bytes)
{
    // Compact JSON holds no line break: the first form is JSON alone, the second's paths
    // follow its first line.
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QJsonDocument document = QJsonDocument::fromJson(lineEnd < 0 ? bytes : bytes.first(lineEnd));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing or non-numeric format reads as 0, which is neither form.
    const int format = object.value(QStringLiteral("format")).toInt();
    if (format != firstFormat && format != recordFormat)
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

    std::optional<std::vector<NotePath>> notes;
    std::optional<std::vector<ImageFile>> images;
    if (format == firstFormat) {
        notes = pathsFrom<NotePath>(object.value(QStringLiteral("notes")));
        images = pathsFrom<ImageFile>(object.value(QStringLiteral("images")));
    } else {
        const QJsonValue noteCount = object.value(QStringLiteral("notes"));
        const QJsonValue imageCount = object.value(QStringLiteral("images"));
        // Without the line break there are no paths to count, as when the record was cut within
        // its first line.
        if (lineEnd < 0 || !noteCount.isDouble() || !imageCount.isDouble())
            return std::nullopt;
        qsizetype at = lineEnd + 1;
        // `at` runs on from the notes into the pictures. When the notes fail it points at no
        // useful place, so the pictures are not tried.
        notes = pathsFrom<NotePath>(bytes, at, noteCount.toInteger());
        if (notes)
            images = pathsFrom<ImageFile>(bytes, at, imageCount.toInteger());
        // The counts must use up the bytes exactly; anything left over means that they and the
        // paths do not belong together.
        if (at != bytes.size())
            return std::nullopt;
    }
    auto candidates = pathsFrom<NotePath>(object.value(QStringLiteral("candidates")));
    if (!notes || !images || !candidates)
        return std::nullopt;
    std::vector<ImageTransfer> carried;
    for (const QJsonValue& pair : object.value(QStringLiteral("carried")).toArray()) {
        // A transfer is an array of two paths, from and to, so the reader of path lists serves for
        // it as well.
        auto ends = pathsFrom<ImageFile>(pair);
        if (!ends || ends->size() != 2)
            return std::nullopt;
        carried.push_back(ImageTransfer {(*ends)[0], (*ends)[1]});
    }
    // `fromDisk` is written just when it is true, so a record without the key reads as false.
    return RelocationIntent {std::move(*relocation), std::move(*notes),  std::move(*images),
                             std::move(*candidates), std::move(carried), object.value(QStringLiteral("fromDisk")).toBool()};
}

}  // namespace pennwick
