#include "app/project-folder/ProjectFolder.h"

#include "platform/app-log/AppLog.h"

namespace pennwick {

// The writes, searches and pictures of the disk folder come in their own pieces; until
// then each answers as a failed write would, and says so in the log.
template <typename T>
PortWrite<T> ProjectFolder::notAvailable(const char* operation)
{
    AppLog::app(AppLog::Level::error, AppLog::format(u"folder operation unavailable: %{public}s", {operation}));
    co_return Unexpected(WriteFailure::failed);
}

PortWrite<NoteEntry> ProjectFolder::createNote(FolderPath, QString, NoteNaming, CancelToken)
{
    return notAvailable<NoteEntry>("create note");
}

PortWrite<FolderPath> ProjectFolder::createFolder(FolderPath, QString, CancelToken)
{
    return notAvailable<FolderPath>("create folder");
}

PortWrite<void> ProjectFolder::setColor(NoteColor, std::unordered_set<NotePath>, CancelToken)
{
    return notAvailable<void>("set colour");
}

PortWrite<QString> ProjectFolder::addImage(NewImage, NotePath, CancelToken) { return notAvailable<QString>("add image"); }

void ProjectFolder::reveal(std::vector<ProjectItem>)
{
    AppLog::app(AppLog::Level::error, QStringLiteral("folder operation unavailable: reveal"));
}

QCoro::Task<SearchHits> ProjectFolder::search(SearchQuery query, std::unordered_set<NotePath>, CancelToken)
{
    AppLog::app(AppLog::Level::error, QStringLiteral("folder operation unavailable: search"));
    co_return SearchHits{std::move(query), {}};
}

QCoro::Task<ImageThumbnail> ProjectFolder::thumbnail(ImageFile, int) { co_return ImageThumbnail::unreadable(); }

}  // namespace pennwick
