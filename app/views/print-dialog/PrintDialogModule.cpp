#include "app/models/note-printing/NotePrinting.h"
#include "app/models/note-printing/PrintedNote.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

// What the program's print command looks up once it loaded this module: the print dialog
// over `window`, and the note printed if the user prints it.
extern "C" Q_DECL_EXPORT void pennwick_print_note(const pennwick::PrintedNote& note, QWidget* window)
{
    using namespace pennwick;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(note.title);
    printer.setPageLayout(NotePrinting::pageLayout(printer.pageLayout().pageSize()));
    QPrintDialog dialog(&printer, window);
    dialog.setWindowTitle(QCoreApplication::translate("PrintCommands", "Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    NotePrinting::print(note, printer);
}
