#include "app/models/application/UnsavedCopies.h"

#include "core/project-model/NoteName.h"
#include "platform/app-log/AppLog.h"

#include <QDir>

namespace pennwick {

QCoro::Task<std::vector<NotePath>> keepUnsavedCopies(std::vector<OpenNote::NotSaved> notes, QString folder)
{
    std::vector<NotePath> lost;
    const QDir into(folder);
    for (const OpenNote::NotSaved& note : notes) {
        // Listed anew for each copy: the one before took a name.
        const QStringList taken = into.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const QString path = into.filePath(NoteName::freeFilename(note.path.filename, taken));
        const auto copied = co_await note.document->saveCopy(path);
        if (copied) {
            AppLog::app(AppLog::Level::notice, AppLog::format(u"note kept as a copy: %{public}s", {path}));
            continue;
        }
        AppLog::app(AppLog::Level::error, AppLog::format(u"note copy failed: %{public}s", {copied.error()}));
        lost.push_back(note.path);
    }
    co_return lost;
}

}  // namespace pennwick
