#pragma once

#include "app/models/project-folder/NewImage.h"
#include "core/project-model/ProjectItem.h"

#include <QMimeData>
#include <QString>
#include <QStringList>

#include <vector>

namespace pennwick {

// What a paste or a drop carries, as the editor reads it from Qt's MIME data.
namespace PastedData {

// The MIME type that carries picture data of a format.
QString mimeType(PastedImageFormat format);
// The data's types under the names the paste rules use: picture formats, plain text.
QStringList pasteTypes(const QMimeData& data);
// Notes and folders dragged from the window's lists; none when they were dragged in
// another process, whose notes belong to another project.
std::vector<ProjectItem> draggedItems(const QMimeData& data);
// Picture files (named by their file name) or picture data (named `imageWords`); none
// when the paste is text, when files without pictures come along, or when no data is there.
std::vector<NewImage> images(const QMimeData& data, const QString& imageWords);

}  // namespace PastedData
}  // namespace pennwick
