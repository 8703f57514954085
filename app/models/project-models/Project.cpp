#include "app/models/project-models/Project.h"

namespace pennwick {

Project::Project(std::shared_ptr<PictureCache> images, QObject* parent) : QObject(parent), images_(std::move(images)) {}

Project::~Project() = default;

void Project::setState(ProjectState state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    emit stateChanged();
}

void Project::installPort(std::shared_ptr<FolderPort> port)
{
    // A port still installed would keep its folder's access and streams open for good.
    if (port_ && port_ != port)
        port_->close();
    port_ = std::move(port);
}

void Project::releasePort()
{
    if (port_)
        port_->close();
    port_.reset();
    if (images_)
        images_->removeAll();
}

}  // namespace pennwick

#include "moc_Project.cpp"
