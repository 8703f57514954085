#include "app/models/project-folder/FolderPort.h"

namespace pennwick {

FolderPort::~FolderPort() = default;

}  // namespace pennwick
