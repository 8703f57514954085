#pragma once

#include <QStringList>

#include <functional>

namespace pennwick {

// The file manager's "show these items" service.
class FileManagerService {
public:
    virtual ~FileManagerService() = default;
    // Asks for the items to be shown; `done` runs later on the calling thread (which runs
    // an event loop) with whether the file manager took the request.
    virtual void showItems(const QStringList& uris, std::function<void(bool taken)> done) = 0;
};

}  // namespace pennwick
