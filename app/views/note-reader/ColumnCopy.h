#pragma once

#include <QString>

#include <memory>

class QMimeData;

namespace pennwick {

class ReaderColumn;

// What copying a reading column's selection puts on the clipboard, as Qt's text edits do
// for theirs: its plain text, and the same stretch as rich text, the parts' shares joined
// as the same selection of one document holds them.
namespace ColumnCopy {

std::unique_ptr<QMimeData> mimeData(const ReaderColumn& column);
QString html(const ReaderColumn& column);

}  // namespace ColumnCopy
}  // namespace pennwick
