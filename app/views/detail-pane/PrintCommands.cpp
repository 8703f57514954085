#include "app/views/detail-pane/PrintCommands.h"

#include "app/models/note-printing/NotePrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace pennwick::PrintCommands {

QString exportTitle() { return QCoreApplication::translate("PrintCommands", "Export as PDF"); }

QString proposedName(const PrintedNote& note)
{
    QString name = note.title.isEmpty() ? QCoreApplication::translate("PrintCommands", "Note") : note.title;
    name.replace(u'/', u'-');
    return name + QStringLiteral(".pdf");
}

void print(const PrintedNote& note, QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(note.title);
    printer.setPageLayout(NotePrinting::pageLayout(printer.pageLayout().pageSize()));
    QPrintDialog dialog(&printer, window);
    dialog.setWindowTitle(QCoreApplication::translate("PrintCommands", "Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    NotePrinting::print(note, printer);
}

void exportPdf(const PrintedNote& note, QWidget* window)
{
    const QString path = QFileDialog::getSaveFileName(window, exportTitle(), QDir::home().filePath(proposedName(note)),
                                                      QCoreApplication::translate("PrintCommands", "PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (const auto written = NotePrinting::exportPdf(note, path); !written)
        QMessageBox::warning(
            window, exportTitle(),
            QCoreApplication::translate("PrintCommands", "The PDF could not be saved: %1").arg(written.error()));
}

}  // namespace pennwick::PrintCommands
