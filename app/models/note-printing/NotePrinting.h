#pragma once

#include "core/text/Expected.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace pennwick {

struct PrintedNote;

namespace NotePrinting {

// The page layout of a printed note: the paper's size, 56-point margins on every side.
QPageLayout pageLayout(const QPageSize& paper = QPageSize(QPageSize::A4));

// Lays the note out for the device's printable area and paints it page by page.
void print(const PrintedNote& note, QPagedPaintDevice& device);

// Writes the note as a PDF file; the file is replaced only once it is written whole.
// A failure says why, in words for the user.
Expected<void, QString> exportPdf(const PrintedNote& note, const QString& path,
                                  const QPageSize& paper = QPageSize(QPageSize::A4));

}  // namespace NotePrinting
}  // namespace pennwick
