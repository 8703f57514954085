/*
 * Prints a note through a separately loaded module, or writes it as a PDF to a path the user
 * picks. Both take the note as it was handed in and report a failure in a message box over the
 * given window.
 */
#include "app/views/detail-pane/PrintCommands.h"

#include "app/models/note-printing/NotePrinting.h"
#include "app/models/note-printing/PrintedNote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QLibrary>

namespace pennwick::PrintCommands {

QString exportTitle() { return QCoreApplication::translate("PrintCommands", "Export as PDF"); }

QString proposedName(const PrintedNote& note)
{
    QString name = note.title.isEmpty() ? QCoreApplication::translate("PrintCommands", "Note") : note.title;
    // A slash would make the proposal a path into another folder: "Trips/Coast" becomes
    // "Trips-Coast.pdf".
    name.replace(u'/', u'-');
    return name + QStringLiteral(".pdf");
}

QString printDialogModulePath()
{
    // The macro is joined to "/" by the compiler, so the build has to define it as a string
    // literal.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" PENNWICK_PRINT_DIALOG_MODULE);
}

void print(const PrintedNote& note, QWidget* window, const QString& modulePath)
{
    // The dialog and Qt's printing with it are loaded on the first print, not at launch.
    // The module stays loaded: the printing's code is the module's.
    QLibrary module(modulePath);
    using Print = void (*)(const PrintedNote&, QWidget*);
    // resolve() loads the module if needed and gives null when the file or the symbol is missing.
    // The cast is unchecked, so the module's function must keep exactly this signature.
    if (const auto printNote = reinterpret_cast<Print>(module.resolve(printDialogSymbol))) {
        printNote(note, window);
        return;
    }
    QMessageBox::warning(window, QCoreApplication::translate("PrintCommands", "Print"),
                         QCoreApplication::translate("PrintCommands", "Printing is not available: %1")
                             .arg(module.errorString()));
}

void exportPdf(const PrintedNote& note, QWidget* window)
{
    const QString path = QFileDialog::getSaveFileName(window, exportTitle(), QDir::home().filePath(proposedName(note)),
                                                      QCoreApplication::translate("PrintCommands", "PDF (*.pdf)"));
    // An empty path means the user cancelled, which is no error.
    if (path.isEmpty())
        return;
    if (const auto written = NotePrinting::exportPdf(note, path); !written)
        QMessageBox::warning(
            window, exportTitle(),
            QCoreApplication::translate("PrintCommands", "The PDF could not be saved: %1").arg(written.error()));
}

}  // namespace pennwick::PrintCommands
