#pragma once

#include <QString>

namespace pennwick {

// What the watcher says happened to one path. A change of a file's content arrives
// only as an event with isFile set.
struct FolderSignals {
    bool isFile = false;
    bool isDirectory = false;
    bool isSymlink = false;
    bool isCreated = false;
    bool isRemoved = false;
    bool isRenamed = false;
    bool mustScanSubDirs = false;  // events were coalesced: read everything below the path
    bool userDropped = false;      // events were lost: read the whole project
    bool kernelDropped = false;
    bool rootChanged = false;  // the project folder itself moved or went

    friend bool operator==(const FolderSignals&, const FolderSignals&) = default;
};

// One file-system event: the absolute path of the changed item and what happened.
struct FolderEvent {
    QString path;
    FolderSignals flags;

    friend bool operator==(const FolderEvent& a, const FolderEvent& b);
};

}  // namespace pennwick
