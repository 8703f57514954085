#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pennwick {

// A place below a project folder as its name components; the folder itself is the
// empty list. Components are taken as given and checked where they reach the disk.
struct RootedPath {
    QStringList components;

    RootedPath() = default;
    explicit RootedPath(QStringList c) : components(std::move(c)) {}

    bool isRoot() const { return components.isEmpty(); }
    QString name() const { return components.isEmpty() ? QString() : components.last(); }
    RootedPath parent() const;
    RootedPath appending(const QString& name) const;
    QString description() const { return components.join(u'/'); }

    // The components as the bytes the file system names them by; none when one of them
    // is "", ".", "..", holds "/" or NUL, or is not well-formed text.
    std::optional<std::vector<QByteArray>> encoded() const;

    friend bool operator==(const RootedPath&, const RootedPath&) = default;
};

}  // namespace pennwick
