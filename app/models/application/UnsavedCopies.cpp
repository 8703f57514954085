/*
 * Writes notes that could not be saved as copies in a folder, under names not taken there. Both
 * entry points choose a free path, write the copy and pass the outcome through tellCopied, which
 * logs it and turns it into a bool. One awaits the documents in turn; the other writes given bytes
 * before it returns.
 */
#include "app/models/application/UnsavedCopies.h"

#include "core/project-model/NoteName.h"
#include "platform/app-log/AppLog.h"

#include <QDir>

namespace pennwick {

namespace {

// Listed anew for each copy: the one before took a name.
QString freeCopyPath(const NotePath& note, const QString& folder)
{
    const QDir into(folder);
    // Hidden and system entries count as taken too, so the chosen name cannot match one of them.
    const QStringList taken = into.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return into.filePath(NoteName::freeFilename(note.filename, taken));
}

bool tellCopied(const QString& path, const Expected<void, PlatformError>& copied)
{
    if (copied) {
        AppLog::app(AppLog::Level::notice, AppLog::format(u"note kept as a copy: %{public}s", {path}));
        return true;
    }
    AppLog::app(AppLog::Level::error, AppLog::format(u"note copy failed: %{public}s", {copied.error()}));
    return false;
}

}  // namespace

QCoro::Task<std::vector<NotePath>> keepUnsavedCopies(std::vector<OpenNote::NotSaved> notes, QString folder)
{
    std::vector<NotePath> lost;
    for (const OpenNote::NotSaved& note : notes) {
        const QString path = freeCopyPath(note.path, folder);
        // Finished before the next name is chosen.
        if (!tellCopied(path, co_await note.document->saveCopy(path)))
            lost.push_back(note.path);
    }
    co_return lost;
}

bool keepUnsavedCopyNow(const NotePath& note, const QByteArray& bytes, const QString& folder)
{
    const QString path = freeCopyPath(note, folder);
    return tellCopied(path, NoteDisk::saveCopy(path, bytes));
}

}  // namespace pennwick
