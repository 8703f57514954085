#pragma once

#include "app/models/project-folder/FolderPort.h"
#include "app/models/project-models/PictureCache.h"
#include "core/project-model/ProjectState.h"

#include <QObject>

#include <memory>

namespace pennwick {

// The window's project: where it stands, the folder port installed for it, and the cache
// of decoded pictures that the editor, the reading view and printing share. GUI thread only.
class Project final : public QObject {
    Q_OBJECT
public:
    // The picture cache lives as long as the project; none means no pictures are kept.
    explicit Project(std::shared_ptr<PictureCache> images = nullptr, QObject* parent = nullptr);
    ~Project() override;

    const ProjectState& state() const { return state_; }
    // Notifies only when the state differs.
    void setState(ProjectState state);

    // The installed port; read without notification.
    const std::shared_ptr<FolderPort>& port() const { return port_; }
    // The port is replaced only after the old one was released.
    void installPort(std::shared_ptr<FolderPort> port);
    // Closes and drops the port, and empties the picture cache.
    void releasePort();

    PictureCache* images() const { return images_.get(); }

    // Whether the installed port looks at some folders on a timer, because the system
    // gave it too few watches, instead of being told of their changes at once.
    bool polling() const { return polling_; }

signals:
    void stateChanged();
    void pollingChanged();

private:
    ProjectState state_ = ProjectState::closed();
    void setPolling(bool polling);

    std::shared_ptr<FolderPort> port_;
    std::shared_ptr<PictureCache> images_;
    bool polling_ = false;
};

}  // namespace pennwick
