/*
 * Checks that printing finds its dialog in a separate module file, and what the user sees with
 * that module and without it. The two tests that print open real modal windows, so each starts a
 * timer before PrintCommands::print; the timer reads and dismisses the window from inside the
 * window's own event loop, which lets the call return to the expectations.
 */
#include "app/views/detail-pane/PrintCommands.h"
#include "app/models/note-printing/PrintedNote.h"

#include "testing/QtApplication.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace pennwick {
namespace {

TEST(PrintCommands, TheProgramFindsThePrintDialogBesideItself)
{
    // The program's place in the build tree is its place once installed: bin beside lib.
    const QString path = PrintCommands::printDialogModulePath();
    ASSERT_TRUE(path.endsWith(u"/../lib/pennwick/libpennwick_print_dialog.so")) << path.toStdString();
    // The last four sections are "..", "lib", "pennwick" and the file name, so whatever stands
    // before them is dropped and the rest is resolved from PENNWICK_PROGRAM_DIR.
    const QString fromProgram = QDir(QStringLiteral(PENNWICK_PROGRAM_DIR)).filePath(path.section(u'/', -4));
    EXPECT_EQ(QFileInfo(fromProgram).canonicalFilePath(),
              QFileInfo(QStringLiteral(PENNWICK_PRINT_DIALOG_MODULE_FILE)).canonicalFilePath());

    QLibrary module(QStringLiteral(PENNWICK_PRINT_DIALOG_MODULE_FILE));
    EXPECT_NE(module.resolve(PrintCommands::printDialogSymbol), nullptr) << module.errorString().toStdString();
}

TEST(PrintCommands, PrintingShowsThePrintDialogOfTheModule)
{
    testing::application<QApplication>();
    QString shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // A tick that comes before the dialog is up gets null from the cast and leaves the work to
        // the next one, 10 ms later.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = QString::fromLatin1(dialog->metaObject()->className()) + u' ' + dialog->windowTitle();
            dialog->reject();
        }
    });
    answer.start(10);
    PrintCommands::print(PrintedNote::fromText(QStringLiteral("Plan"), u"text"), nullptr,
                         QStringLiteral(PENNWICK_PRINT_DIALOG_MODULE_FILE));
    EXPECT_EQ(shown, u"QPrintDialog Print");
}

TEST(PrintCommands, WithoutThePrintDialogTheUserIsToldPrintingIsNotAvailable)
{
    testing::application<QApplication>();
    // A fresh directory holds no files, so the path built from it below names a module that cannot
    // be loaded.
    QTemporaryDir empty;
    QString told;
    // The warning waits for its answer; it is read and answered from its own event loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    answer.start(10);
    PrintCommands::print(PrintedNote::fromText(QStringLiteral("Plan"), u"text"), nullptr,
                         empty.filePath(QStringLiteral("libpennwick_print_dialog.so")));
    EXPECT_TRUE(told.startsWith(u"Printing is not available")) << told.toStdString();
}

}  // namespace
}  // namespace pennwick
