#include "app/models/project-models/Project.h"

#include <QCoreApplication>
#include <QPointer>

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
    if (port_ != port) {
        setPolling(false);
        if (port)
            // Told on any thread; the project may be gone, or hold another port, by the
            // time the GUI thread hears of it.
            port->whenPolling([project = QPointer<Project>(this), weak = std::weak_ptr<FolderPort>(port)] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [project, weak] {
                        if (project && project->port_ && project->port_ == weak.lock())
                            project->setPolling(true);
                    },
                    Qt::QueuedConnection);
            });
    }
    port_ = std::move(port);
}

void Project::setPolling(bool polling)
{
    if (polling == polling_)
        return;
    polling_ = polling;
    emit pollingChanged();
}

void Project::releasePort()
{
    if (port_)
        port_->close();
    port_.reset();
    setPolling(false);
    if (images_)
        images_->removeAll();
}

}  // namespace pennwick

#include "moc_Project.cpp"
