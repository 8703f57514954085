#pragma once

#include "core/project-model/ProjectItem.h"

#include <QString>
#include <QByteArray>

#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace pennwick {

// Notes and folders as they travel in a drag inside the window: each item as the
// object {"id": item}, all of them in one JSON array in the drag's order.
namespace DraggedItems {
QString mimeType();  // "application/x-app.corvalo.pennwick.item"
QByteArray encoded(const std::vector<ProjectItem>& items);
std::unique_ptr<QMimeData> mimeData(const std::vector<ProjectItem>& items);
// None when the data holds no items of ours, or any of them is malformed.
std::optional<std::vector<ProjectItem>> decoded(const QByteArray& data);
}  // namespace DraggedItems

}  // namespace pennwick
