#pragma once

// Many notes of a project changed at once by another program: written over, deleted, made
// anew or renamed over, the way a `git checkout` of another branch, an `rsync -a --delete`
// from another copy or a script of plain file calls does it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace pennwick::journeys {

class OutsideBurst {
public:
    enum class Tool { files, git, rsync };
    static QString name(Tool tool);
    static std::optional<Tool> toolNamed(const QString& name);
    // The tools this machine has; plain file calls always.
    static std::vector<Tool> available();

    enum class Fate { added, writtenOver, deleted, madeAnew, renamedOver };
    static QString name(Fate fate);
    struct Change {
        QString file;      // below the project folder
        Fate fate;
        QByteArray bytes;  // what the file holds afterwards, unless deleted
    };

    explicit OutsideBurst(QString projectRoot);

    // Makes every change in one go, without the program's event loop running in between;
    // false, with what the tool said, when the tool failed.
    bool apply(Tool tool, const std::vector<Change>& changes, QString* why);

private:
    bool byFiles(const std::vector<Change>& changes, QString* why);
    // The project as it is to be afterwards, made in a folder of its own.
    bool stage(const std::vector<Change>& changes, QString* why);
    bool byGit(QString* why);
    bool byRsync(QString* why);

    QString root_;
    QTemporaryDir work_;
};

}  // namespace pennwick::journeys
