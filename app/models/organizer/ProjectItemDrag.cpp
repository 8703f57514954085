/*
 * Packs dragged items into mime data and hands them back only in the process that packed them.
 * Packing writes the encoded items beside a per-process mark; unpacking compares that mark before
 * it decodes. The drop check builds on the unpacking and then asks the organizing rules for a
 * move, keeping only whether there is one.
 */
#include "app/models/organizer/ProjectItemDrag.h"

#include "core/organizing/DraggedItem.h"
#include "core/organizing/Organizing.h"

#include <QUuid>

namespace pennwick {
namespace {

const QString& processMark()
{
    // Made on first use and fixed until the process ends, so its drags all match.
    static const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return mark;
}

}  // namespace

QString ProjectItemDrag::mimeType() { return QStringLiteral("application/x-app.corvalo.pennwick.item"); }

QString ProjectItemDrag::processMimeType() { return QStringLiteral("application/x-app.corvalo.pennwick.process"); }

std::unique_ptr<QMimeData> ProjectItemDrag::mimeData(const std::vector<ProjectItem>& items)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(mimeType(), DraggedItem::encodeAll(items));
    data->setData(processMimeType(), processMark().toUtf8());
    return data;
}

std::optional<std::vector<ProjectItem>> ProjectItemDrag::localItems(const QMimeData* data)
{
    // Without the mark's format, data() gives an empty array, which cannot equal the UUID text.
    if (!data || !data->hasFormat(mimeType()) || data->data(processMimeType()) != processMark().toUtf8())
        return std::nullopt;
    auto items = DraggedItem::decodeAll(data->data(mimeType()));
    if (!items)
        return std::nullopt;
    return std::move(*items);
}

bool ProjectDrop::accepts(const QMimeData* data, const FolderSelection& target, const WriteCheck& check,
                          const LibraryState& library)
{
    const auto items = ProjectItemDrag::localItems(data);
    if (!items || items->empty() || !check.canOrganize())
        return false;
    return Organizing::moveItems(*items, target, library).has_value();
}

}  // namespace pennwick
