/*
 * Changes a project folder the way another program would: directly file by file, through a git
 * checkout, or through rsync. Direct changes follow each change's fate step by step. For git and
 * rsync the project is first copied to a stage in a work folder, the changes are made there, and
 * the tool then turns the project into the stage, choosing by itself how files are replaced. The
 * steps return false at the first failure and leave a message in the caller's string, and what was
 * already changed in the project is not rolled back.
 */
#include "app/journeys/tests/OutsideBurst.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace pennwick::journeys {

namespace {

// Runs a tool to its end; the program's event loop waits meanwhile, as it would for
// another program that is quick about it.
bool runTool(const QString& program, const QStringList& arguments, QString* why, QByteArray* output = nullptr,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A tool that can't be started, runs longer than a minute, crashes or ends with another code
    // than 0 counts as failed; the message then holds the command and what it wrote to its error
    // output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *why = program + u' ' + arguments.join(u' ') + QStringLiteral(": ") +
               QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    // Git ends the hash it prints with a newline, which has to go before the hash can be an
    // argument of the next command.
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return true;
}

// Makes the missing parent folders, then truncates and writes the file in place, so an existing
// file stays the same file with new content. A short write or a failed flush counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() && out.flush();
}

// A copy keeps the files' dates, so that rsync sends only what changed.
bool copyTree(const QString& from, const QString& to)
{
    // Hidden entries are included, so notes under a folder such as .trash are copied too. Only
    // files are listed, so a folder without any does not reach the copy.
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses a target that exists, so the destination has to start out empty.
        if (!QFile::copy(source, target))
            return false;
        QFile copied(target);
        // Opened for reading and writing because setFileTime needs an open file and WriteOnly
        // alone would empty it.
        if (!copied.open(QIODevice::ReadWrite) ||
            !copied.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

}  // namespace

QString OutsideBurst::name(Tool tool)
{
    switch (tool) {
    case Tool::files: return QStringLiteral("files");
    case Tool::git: return QStringLiteral("git");
    case Tool::rsync: return QStringLiteral("rsync");
    }
    return {};
}

// Compares with the words name() gives, so the spelling of each tool is kept in one place; an
// unknown word gives nullopt.
std::optional<OutsideBurst::Tool> OutsideBurst::toolNamed(const QString& name)
{
    for (Tool tool : {Tool::files, Tool::git, Tool::rsync})
        if (OutsideBurst::name(tool) == name)
            return tool;
    return std::nullopt;
}

// Changing files directly needs no program and is always offered; git and rsync are added only if
// their executables are found on the path.
std::vector<OutsideBurst::Tool> OutsideBurst::available()
{
    std::vector<Tool> tools{Tool::files};
    if (!QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty())
        tools.push_back(Tool::git);
    if (!QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty())
        tools.push_back(Tool::rsync);
    return tools;
}

QString OutsideBurst::name(Fate fate)
{
    switch (fate) {
    case Fate::added: return QStringLiteral("added");
    case Fate::writtenOver: return QStringLiteral("written over");
    case Fate::deleted: return QStringLiteral("deleted");
    case Fate::madeAnew: return QStringLiteral("made anew");
    case Fate::renamedOver: return QStringLiteral("renamed over");
    }
    return {};
}

OutsideBurst::OutsideBurst(QString projectRoot) : root_(std::move(projectRoot)) {}

// For git and rsync the stage has to be complete before the tool runs; if staging fails, the
// project itself is still untouched.
bool OutsideBurst::apply(Tool tool, const std::vector<Change>& changes, QString* why)
{
    switch (tool) {
    case Tool::files: return byFiles(changes, why);
    case Tool::git: return stage(changes, why) && byGit(why);
    case Tool::rsync: return stage(changes, why) && byRsync(why);
    }
    return false;
}

bool OutsideBurst::byFiles(const std::vector<Change>& changes, QString* why)
{
    for (const Change& change : changes) {
        const QString path = root_ + u'/' + change.file;
        bool done = true;
        // Writing over, making anew and renaming over end with the same bytes but reach them
        // differently: in place, by a deletion and a new file, or by another file taking the name.
        // A program watching the folder can see different events for each.
        switch (change.fate) {
        case Fate::added:
        case Fate::writtenOver: done = writeFile(path, change.bytes); break;
        case Fate::deleted: done = QFile::remove(path); break;
        case Fate::madeAnew: done = QFile::remove(path) && writeFile(path, change.bytes); break;
        case Fate::renamedOver: {
            // As editors and sync tools save: a hidden file beside it, renamed over it.
            const QFileInfo info(path);
            const QString beside = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".new");
            // For Plan.md the new bytes go to .Plan.md.new first. std::rename then replaces the
            // old file in one step on POSIX systems, where QFile::rename would refuse because the
            // target exists.
            done = writeFile(beside, change.bytes) &&
                   std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
            break;
        }
        }
        if (!done) {
            *why = name(change.fate) + QStringLiteral(" failed for ") + change.file;
            return false;
        }
    }
    return true;
}

bool OutsideBurst::stage(const std::vector<Change>& changes, QString* why)
{
    const QString staged = work_.filePath(QStringLiteral("stage"));
    // A stage left from an earlier burst would make the copy fail on its existing files.
    QDir(staged).removeRecursively();
    if (!copyTree(root_, staged)) {
        *why = QStringLiteral("the project could not be copied");
        return false;
    }
    for (const Change& change : changes) {
        const QString path = staged + u'/' + change.file;
        // Only deletion is told apart here: the other fates all become a plain write, since the
        // stage holds just the end state and the tool decides how the project gets there.
        if (change.fate == Fate::deleted ? !QFile::remove(path) : !writeFile(path, change.bytes)) {
            *why = QStringLiteral("the copy could not take ") + change.file;
            return false;
        }
    }
    return true;
}

bool OutsideBurst::byGit(QString* why)
{
    // The repository lives beside the project, so that the program never sees it; the
    // project as it is becomes one commit, the staged copy another, and the checkout of
    // the second turns the project into the copy.
    const QString git = QStringLiteral("git");
    const QString repository = work_.filePath(QStringLiteral("repository"));
    const QString gitDir = QStringLiteral("--git-dir=") + repository + QStringLiteral("/.git");
    // The identity and settings come with each command, so commits work without any git
    // configuration of the user's. Signing can't ask for a key, and line endings stay as they are
    // in the files.
    const QStringList who = {QStringLiteral("-c"), QStringLiteral("user.name=Another Program"), QStringLiteral("-c"),
                             QStringLiteral("user.email=another@example.invalid"), QStringLiteral("-c"),
                             QStringLiteral("commit.gpgsign=false"), QStringLiteral("-c"),
                             QStringLiteral("core.autocrlf=false"), gitDir};
    const QString project = QStringLiteral("--work-tree=") + root_;
    const QString staged = QStringLiteral("--work-tree=") + work_.filePath(QStringLiteral("stage"));
    QProcessEnvironment stageIndex = QProcessEnvironment::systemEnvironment();
    // The stage is added to an index of its own. In the shared index git would take the staged
    // content for what the project already holds, and the checkout would start from a wrong
    // picture. It is deleted first so that each burst starts with an empty one.
    stageIndex.insert(QStringLiteral("GIT_INDEX_FILE"), work_.filePath(QStringLiteral("stage-index")));
    QFile::remove(work_.filePath(QStringLiteral("stage-index")));

    QByteArray tree;
    QByteArray commit;
    // The repository is made once and reused by later bursts; --allow-empty lets the first commit
    // succeed even if the project is as the last checkout left it. write-tree and commit-tree make
    // the second commit without moving HEAD, so the checkout goes from the project's state to the
    // stage's and touches the files that differ.
    return (QFileInfo::exists(repository) || runTool(git, {QStringLiteral("init"), QStringLiteral("-q"), repository}, why)) &&
           runTool(git, who + QStringList{project, QStringLiteral("add"), QStringLiteral("-A")}, why) &&
           runTool(git, who + QStringList{project, QStringLiteral("commit"), QStringLiteral("-q"),
                                          QStringLiteral("--allow-empty"), QStringLiteral("-m"), QStringLiteral("here")},
                   why) &&
           runTool(git, who + QStringList{staged, QStringLiteral("add"), QStringLiteral("-A")}, why, nullptr, stageIndex) &&
           runTool(git, who + QStringList{QStringLiteral("write-tree")}, why, &tree, stageIndex) &&
           runTool(git, who + QStringList{QStringLiteral("commit-tree"), QString::fromLatin1(tree), QStringLiteral("-p"),
                                          QStringLiteral("HEAD"), QStringLiteral("-m"), QStringLiteral("outside")},
                   why, &commit) &&
           runTool(git, who + QStringList{project, QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("-f"),
                                          QStringLiteral("--detach"), QString::fromLatin1(commit)},
                   why);
}

bool OutsideBurst::byRsync(QString* why)
{
    // The slash after the stage's path makes rsync copy its content and not the folder itself.
    // --delete removes what the stage no longer has, and -a carries the dates over, so files equal
    // in size and date are skipped.
    return runTool(QStringLiteral("rsync"),
                   {QStringLiteral("-a"), QStringLiteral("--delete"), work_.filePath(QStringLiteral("stage")) + u'/',
                    root_ + u'/'},
                   why);
}

}  // namespace pennwick::journeys
