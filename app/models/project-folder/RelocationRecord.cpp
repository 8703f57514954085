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

RelocationRecord RelocationRecord::forProject(const QString& canonicalRoot)
{
    const QByteArray key =
        QCryptographicHash::hash(canonicalRoot.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return RelocationRecord(stateFolder() + QStringLiteral("/relocation-") + QString::fromLatin1(key) +
                            QStringLiteral(".json"));
}

bool RelocationRecord::save(const RelocationIntent& intent) const
{
    if (!QDir().mkpath(QFileInfo(file_).path()))
        return false;
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(intent.encode());
    return out.commit();
}

std::optional<RelocationIntent> RelocationRecord::load() const
{
    QFile in(file_);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RelocationIntent::decode(in.readAll());
}

void RelocationRecord::remove() const { QFile::remove(file_); }

}  // namespace pennwick
