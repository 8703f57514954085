#pragma once

#include <QString>
#include <QStringView>

// The extension of one path component: the text after its last period, where a
// period that is the first character starts no extension (".md" has none).
// QFileInfo::suffix answers "md" for ".md", which is why this exists.
namespace pennwick::text {

QStringView pathExtension(QStringView name);
QStringView deletingPathExtension(QStringView name);
bool hasPathExtension(QStringView name);

}  // namespace pennwick::text
