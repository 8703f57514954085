/*
 * Routes a note to printing or PDF export, asking for the window at each call because it is made
 * after the printer.
 */
#include "app/shell/DialogPrinter.h"

#include "app/models/note-printing/PrintedNote.h"
#include "app/views/detail-pane/PrintCommands.h"

namespace pennwick {

void DialogPrinter::print(NoteDocument&, const PrintedNote& note, Way way)
{
    QWidget* window = window_();
    if (way == Way::printer)
        PrintCommands::print(note, window);
    else
        PrintCommands::exportPdf(note, window);
}

}  // namespace pennwick
