// The program itself on a notes folder, ended the ways it ends outside the screenshot mode.
// The threads it starts while the window is made must be over before the application
// object is: the sanitizer build fails the end of a program that leaves one behind.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

namespace programEndTest {

struct Ending {
    const char* name;
    // Set before the start: how the program is told to end, if not by a signal.
    std::function<void(QProcessEnvironment&)> prepare;
    bool signalled;
};

TEST(ProgramEnd, EndsCleanlyWhenEndedFromOutsideOrAtItsFirstPicture)
{
    const std::vector<Ending> endings = {
        {"a signal once the folder is read", [](QProcessEnvironment&) {}, true},
        {"at the first picture",
         [](QProcessEnvironment& e) { e.insert(QStringLiteral("PENNWICK_EXIT_AT_FIRST_PAINT"), QStringLiteral("1")); },
         false},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        QTemporaryDir home;
        const QString notes = home.filePath(QStringLiteral("notes"));
        ASSERT_TRUE(QDir().mkpath(notes));
        QFile note(notes + QStringLiteral("/Café ☕.md"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("# Café ☕\n\nΕλληνικά, עברית, 日本語\n");
        note.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        const QString temporary = home.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temporary));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ending.prepare(environment);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(PENNWICK_PROGRAM), {notes});
        ASSERT_TRUE(program.waitForStarted(60000));

        QByteArray said;
        if (ending.signalled) {
            // Read once the event loop runs, by when a signal closes the window as quitting does.
            const QDeadlineTimer deadline(60000);
            while (!said.contains("folder read:") && program.state() == QProcess::Running && !deadline.hasExpired()) {
                program.waitForReadyRead(100);
                said += program.readAllStandardError();
            }
            ASSERT_TRUE(said.contains("folder read:")) << said.toStdString();
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        }
        ASSERT_TRUE(program.waitForFinished(60000));
        said += program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
        // However it ended, the program leaves nothing among the temporary files.
        EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

}  // namespace programEndTest
