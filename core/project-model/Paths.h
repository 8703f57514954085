#pragma once

#include "core/project-model/WriteFailure.h"
#include "core/text/Decoded.h"
#include "core/text/Expected.h"
#include "core/text/Hashing.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The encoded form is declared here and read or written only where a path is stored or
// dragged, which include Json.h for it.
class QJsonObject;
class QJsonValue;

namespace pennwick {

// A folder inside the project as its name components; the project folder itself is the
// empty list. Components are kept exactly as given: the name rules live in ItemName.
struct FolderPath {
    QStringList components;

    FolderPath() = default;
    explicit FolderPath(QStringList c) : components(std::move(c)) {}

    static const FolderPath& root();
    bool isRoot() const { return components.isEmpty(); }

    std::optional<QString> name() const;
    std::optional<FolderPath> parent() const;
    std::vector<FolderPath> ancestors() const;  // the root first, this path last
    FolderPath appending(const QString& name) const;
    bool contains(const FolderPath& other) const;  // other is this folder or below it
    bool isInTrash() const;  // its first component is exactly ".trash"

    // The parent's components and the new name after ItemName::validate; the root refuses.
    Expected<FolderPath, WriteFailure> rename(QStringView newName) const;
    // The target's components and this folder's name; the root refuses.
    Expected<FolderPath, WriteFailure> movedInto(const FolderPath& target) const;

    QString description() const;
    std::size_t hash() const;
    void feed(Hasher& h) const;
    friend bool operator==(const FolderPath& a, const FolderPath& b);

    QJsonObject toJson() const;
    // A path from outside (a drop, a stored record) must not escape the project:
    // components "", ".", ".." and names holding "/" or NUL are refused.
    static Decoded<FolderPath> fromJson(const QJsonValue& v);
};

// A note as the folder that holds it and its file name with the extension.
struct NotePath {
    FolderPath folder;
    QString filename;

    NotePath() = default;
    NotePath(FolderPath f, QString name) : folder(std::move(f)), filename(std::move(name)) {}

    QString title() const;  // the file name without its extension, or the whole name
    // The validated new name, followed by the old name's extension in its letter case.
    Expected<NotePath, WriteFailure> rename(QStringView newName) const;
    QString description() const;
    std::size_t hash() const;
    void feed(Hasher& h) const;
    friend bool operator==(const NotePath& a, const NotePath& b);
    // Plain text order of the descriptions; the final tie-break of every note sort.
    friend bool operator<(const NotePath& a, const NotePath& b);
    friend bool operator>(const NotePath& a, const NotePath& b) { return b < a; }
    friend bool operator<=(const NotePath& a, const NotePath& b) { return !(b < a); }
    friend bool operator>=(const NotePath& a, const NotePath& b) { return !(a < b); }

    QJsonObject toJson() const;
    static Decoded<NotePath> fromJson(const QJsonValue& v);
};

// An image file of the project. Same equality, hashing and description as NotePath;
// no order and no encoded form.
struct ImageFile {
    FolderPath folder;
    QString filename;

    ImageFile() = default;
    ImageFile(FolderPath f, QString name) : folder(std::move(f)), filename(std::move(name)) {}

    QString description() const;
    std::size_t hash() const;
    friend bool operator==(const ImageFile& a, const ImageFile& b);
};

// Whether a component read from outside may be used as a name inside the project.
bool isSafeComponent(QStringView component);

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::FolderPath);
PENNWICK_STD_HASH(pennwick::NotePath);
PENNWICK_STD_HASH(pennwick::ImageFile);
