#include "app/project-folder/ProjectFolder.h"

#include "platform/app-log/AppLog.h"

namespace pennwick {

// The moves and the trash of the disk folder come in their own pieces; until then each
// answers as a failed write would, and says so in the log.
template <typename T>
PortWrite<T> ProjectFolder::notAvailable(const char* operation)
{
    AppLog::app(AppLog::Level::error, AppLog::format(u"folder operation unavailable: %{public}s", {operation}));
    co_return Unexpected(WriteFailure::failed);
}

PortWrite<void> ProjectFolder::relocate(std::unordered_map<ProjectItem, ProjectItem>, std::unordered_map<NotePath, NotePath>,
                                        std::optional<LinkRewriting>, CancelToken)
{
    return notAvailable<void>("relocate");
}

PortWrite<std::vector<TrashedItem>> ProjectFolder::trash(std::vector<ProjectItem>, CancelToken)
{
    return notAvailable<std::vector<TrashedItem>>("trash");
}

PortWrite<void> ProjectFolder::putBack(std::vector<TrashedItem>, CancelToken) { return notAvailable<void>("put back"); }

PortWrite<void> ProjectFolder::deleteNow(std::vector<ProjectItem>, CancelToken) { return notAvailable<void>("delete"); }

PortWrite<void> ProjectFolder::emptyTrash(CancelToken) { return notAvailable<void>("empty trash"); }

}  // namespace pennwick
