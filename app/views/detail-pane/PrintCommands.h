#pragma once

#include "app/models/note-printing/PrintedNote.h"

class QWidget;

namespace pennwick {

// "Print…" and "Export as PDF…" of the open note: the print dialog, or a save dialog for
// the PDF file. A failed export is told to the user; nothing is written half.
namespace PrintCommands {
void print(const PrintedNote& note, QWidget* window);
void exportPdf(const PrintedNote& note, QWidget* window);
// The save dialog's title and the file name it proposes.
QString exportTitle();
QString proposedName(const PrintedNote& note);
}  // namespace PrintCommands

}  // namespace pennwick
