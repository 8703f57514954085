/*
 * Defines two defaulted destructors out of line, outside their headers.
 */
#include "app/models/project-folder/FolderPort.h"

namespace pennwick {

FolderPort::~FolderPort() = default;

ThumbnailSource::~ThumbnailSource() = default;

}  // namespace pennwick
