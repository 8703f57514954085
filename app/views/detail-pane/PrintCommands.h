#pragma once

#include <QString>

class QWidget;

namespace pennwick {

struct PrintedNote;

// "Print…" and "Export as PDF…" of the open note: the print dialog, or a save dialog for
// the PDF file. A failed export is told to the user; nothing is written half.
namespace PrintCommands {
// The print dialog lives in a module of its own (app/views/print-dialog), which holds the
// program's only use of Qt Print Support; when it cannot be loaded, the user is told so.
QString printDialogModulePath();
inline constexpr char printDialogSymbol[] = "pennwick_print_note";
void print(const PrintedNote& note, QWidget* window, const QString& modulePath = printDialogModulePath());
void exportPdf(const PrintedNote& note, QWidget* window);
// The save dialog's title and the file name it proposes.
QString exportTitle();
QString proposedName(const PrintedNote& note);
}  // namespace PrintCommands

}  // namespace pennwick
