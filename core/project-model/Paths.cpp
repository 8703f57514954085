/*
 * Builds, compares, hashes, describes and decodes the paths of folders, notes and images in a
 * project. Notes and images add a file name to a folder path, so their hashing and equality run
 * through the shared helpers into FolderPath's own feed and operator==. Names are compared with
 * text::equal and hashed with Hasher::addText, and the two must agree on which names are the same,
 * or equal paths would miss each other in hash tables. Names are checked on decoding only; the
 * constructors and appending take them as they come.
 */
#include "core/project-model/Paths.h"

#include "core/text/Json.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <QJsonArray>

namespace pennwick {
namespace {

// A note and an image are both a file name in a folder, described, hashed and compared
// alike.
QString fileDescription(const FolderPath& folder, const QString& filename)
{
    // A file in the root gets no leading slash: "a.md", not "/a.md".
    if (folder.isRoot())
        return filename;
    return folder.description() + u'/' + filename;
}

void feedFile(Hasher& h, const FolderPath& folder, const QString& filename)
{
    folder.feed(h);
    h.addText(filename);
}

std::size_t fileHash(const FolderPath& folder, const QString& filename)
{
    Hasher h;
    feedFile(h, folder, filename);
    return h.result();
}

bool sameFile(const FolderPath& folderA, const QString& filenameA, const FolderPath& folderB, const QString& filenameB)
{
    // The name goes first: files of one folder differ there, and the folder's components then need
    // no comparing.
    return text::equal(filenameA, filenameB) && folderA == folderB;
}

}  // namespace

const FolderPath& FolderPath::root()
{
    // Made on the first call and kept, so the reference stays good after the call returns.
    static const FolderPath r;
    return r;
}

std::optional<QString> FolderPath::name() const
{
    if (components.isEmpty())
        return std::nullopt;
    return components.last();
}

std::optional<FolderPath> FolderPath::parent() const
{
    if (components.isEmpty())
        return std::nullopt;
    // The parent of a/b is a, and the parent of a is the root, an empty path and not none.
    return FolderPath(components.mid(0, components.size() - 1));
}

std::vector<FolderPath> FolderPath::ancestors() const
{
    std::vector<FolderPath> result;
    result.reserve(static_cast<size_t>(components.size()) + 1);
    // n is the number of components kept, from none to all of them: a/b gives the root, a and a/b,
    // three paths for two components.
    for (qsizetype n = 0; n <= components.size(); ++n)
        result.emplace_back(components.mid(0, n));
    return result;
}

FolderPath FolderPath::appending(const QString& name) const
{
    FolderPath p = *this;
    p.components.append(name);
    return p;
}

bool FolderPath::contains(const FolderPath& other) const
{
    // Besides settling the answer for shorter paths, this keeps the loop within the other's
    // components. The root has nothing to compare and so contains every path. Whole components are
    // compared: a contains a/b but not ab.
    if (other.components.size() < components.size())
        return false;
    for (qsizetype i = 0; i < components.size(); ++i)
        if (!text::equal(components[i], other.components[i]))
            return false;
    return true;
}

bool FolderPath::isInTrash() const
{
    // Only the first component counts: .trash and .trash/a are in the trash, a/.trash is not.
    return !components.isEmpty() && text::equal(components.first(), u".trash");
}

QString FolderPath::description() const { return components.join(u'/'); }

void FolderPath::feed(Hasher& h) const
{
    // The count marks where the folder ends when a file name follows: the folder a/b feeds 2, a,
    // b, while the file b in the folder a feeds 1, a, b.
    h.add(static_cast<std::size_t>(components.size()));
    for (const QString& c : components)
        h.addText(c);
}

std::size_t FolderPath::hash() const
{
    Hasher h;
    feed(h);
    return h.result();
}

bool operator==(const FolderPath& a, const FolderPath& b)
{
    if (a.components.size() != b.components.size())
        return false;
    for (qsizetype i = 0; i < a.components.size(); ++i)
        if (!text::equal(a.components[i], b.components[i]))
            return false;
    return true;
}

QJsonObject FolderPath::toJson() const
{
    return QJsonObject{{QStringLiteral("components"), QJsonArray::fromStringList(components)}};
}

bool isSafeComponent(QStringView c)
{
    // Only the whole names "." and ".." are refused for their dots, so ".trash" and "a..b" pass.
    return !c.isEmpty() && c != u"." && c != u".." && !c.contains(u'/') && !c.contains(QChar(0));
}

Decoded<FolderPath> FolderPath::fromJson(const QJsonValue& v)
{
    auto object = json::object(v);
    if (!object)
        return Unexpected(object.error());
    auto array = json::array(*object, QStringLiteral("components"));
    if (!array)
        return Unexpected(array.error());
    QStringList components;
    components.reserve(array->size());
    // One bad component refuses the whole path. An empty array is accepted and gives the root.
    for (const QJsonValue& c : *array) {
        if (!c.isString())
            return json::failure(DecodingError::Kind::typeMismatch, QStringLiteral("Expected a string component."));
        const QString name = c.toString();
        if (!isSafeComponent(name))
            return json::failure(DecodingError::Kind::dataCorrupted,
                                 QStringLiteral("A path component is not a plain name."));
        components.append(name);
    }
    return FolderPath(std::move(components));
}

QString NotePath::title() const
{
    const QStringView base = text::deletingPathExtension(filename);
    return base.isEmpty() ? filename : base.toString();
}

QString NotePath::description() const { return fileDescription(folder, filename); }

void NotePath::feed(Hasher& h) const { feedFile(h, folder, filename); }

std::size_t NotePath::hash() const { return fileHash(folder, filename); }

bool operator==(const NotePath& a, const NotePath& b) { return sameFile(a.folder, a.filename, b.folder, b.filename); }

bool operator<(const NotePath& a, const NotePath& b)
{
    // Both descriptions are made for every comparison, and the slash takes part as an ordinary
    // character, so notes of different folders mix by their full text and not folder by folder.
    return text::compare(a.description(), b.description()) < 0;
}

QJsonObject NotePath::toJson() const
{
    return QJsonObject{{QStringLiteral("folder"), folder.toJson()}, {QStringLiteral("filename"), filename}};
}

Decoded<NotePath> NotePath::fromJson(const QJsonValue& v)
{
    auto object = json::object(v);
    if (!object)
        return Unexpected(object.error());
    auto folderValue = json::member(*object, QStringLiteral("folder"));
    if (!folderValue)
        return Unexpected(folderValue.error());
    auto folder = FolderPath::fromJson(*folderValue);
    if (!folder)
        return Unexpected(folder.error());
    auto filename = json::string(*object, QStringLiteral("filename"));
    if (!filename)
        return Unexpected(filename.error());
    // The folder's components were checked while it was decoded; the file name is held to the same
    // rule here.
    if (!isSafeComponent(*filename))
        return json::failure(DecodingError::Kind::dataCorrupted, QStringLiteral("The file name is not a plain name."));
    return NotePath(std::move(*folder), std::move(*filename));
}

QString ImageFile::description() const { return fileDescription(folder, filename); }

std::size_t ImageFile::hash() const { return fileHash(folder, filename); }

bool operator==(const ImageFile& a, const ImageFile& b) { return sameFile(a.folder, a.filename, b.folder, b.filename); }

}  // namespace pennwick
