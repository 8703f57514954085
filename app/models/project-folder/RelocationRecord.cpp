#include "app/models/project-folder/RelocationRecord.h"

#include "app/models/project-folder/RelocationIntent.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pennwick {

QString RelocationRecord::stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification ignores a relative path.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Pennwick");
}

RelocationRecord RelocationRecord::forProject(const QString& canonicalRoot, const QString& kind)
{
    const QByteArray key =
        QCryptographicHash::hash(canonicalRoot.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return RelocationRecord(stateFolder() + u'/' + kind + u'-' + QString::fromLatin1(key) +
                            QStringLiteral(".json"));
}

bool RelocationRecord::saveBytes(const QByteArray& bytes) const
{
    if (!QDir().mkpath(QFileInfo(file_).path()))
        return false;
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Flushed before the commit, which does not see the error of bytes it still had to
    // write itself: on a full disk it would put an empty record in the last one's place.
    return out.write(bytes) == bytes.size() && out.flush() && out.commit();
}

std::optional<QByteArray> RelocationRecord::loadBytes() const
{
    QFile in(file_);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

std::optional<RelocationIntent> RelocationRecord::load() const
{
    const auto bytes = loadBytes();
    if (!bytes)
        return std::nullopt;
    return RelocationIntent::decode(*bytes);
}

void RelocationRecord::remove() const { QFile::remove(file_); }

}  // namespace pennwick
