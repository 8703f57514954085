// The program: one notebook window over the folder given on the command line, the folder
// chosen last, or the greeting; with "--snapshot-…" arguments, the screenshot mode.

#include "app/models/application/AppModel.h"
#include "app/models/application/LastSaves.h"
#include "app/models/note-document/NoteReadAhead.h"
#include "app/views/preferences-view/PreferencesView.h"
#include "app/shell/AfterNamedNote.h"
#include "app/shell/AssembledWindow.h"
#include "app/shell/MainView.h"
#include "app/shell/PennwickWindow.h"
#include "app/shell/SettingsEntries.h"
#include "app/shell/SnapshotDriver.h"
#include "app/views/organizer-views/DailyFolderSheet.h"
#include "app/views/organizer-views/NameSheet.h"
#include "app/views/update-check/AppUpdateCheck.h"
#include "kit/ui/Brand.h"
#include "kit/ui/ColorScheme.h"
#include "kit/ui/DeferredIcons.h"
#include "kit/ui/FirstPaint.h"
#include "kit/ui/OpenMenusAccessible.h"
#include "kit/ui/Snapshot.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/defaults/SettingsDefaultsStore.h"
#include "platform/heap-ahead/HeapAhead.h"
#include "platform/heap-ahead/HeapArenas.h"
#include "platform/heap-ahead/HeapThresholds.h"
#include "platform/keyvalue/CloudServices.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "platform/quit-signals/BrokenPipes.h"
#include "platform/quit-signals/QuitSignals.h"
#include "platform/quit-signals/SuddenExit.h"
#include "platform/session-bus/SessionBusAhead.h"
#include "platform/system-fonts/FontsReadAhead.h"

#include <qcoro/qcorosignal.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <optional>

using namespace pennwick;

namespace {

// The file or folder named on the command line: the first argument that is not an option.
std::optional<QFileInfo> pathArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(u'-'))
            return QFileInfo(QFileInfo(arguments[i]).absoluteFilePath());
    return std::nullopt;
}

// The folder named on the command line, or the one that holds the note file named there.
std::optional<QString> folderArgument(const QStringList& arguments)
{
    const auto named = pathArgument(arguments);
    if (!named)
        return std::nullopt;
    return named->isFile() ? named->absolutePath() : named->absoluteFilePath();
}

// A note file named on the command line opens in its folder, shown in the editor.
std::optional<NotePath> noteArgument(const QStringList& arguments)
{
    const auto named = pathArgument(arguments);
    if (!named || !named->isFile())
        return std::nullopt;
    return NotePath(FolderPath::root(), named->fileName());
}

QCoro::Task<void> showNamedNote(AppModel& model, NotePath note)
{
    Library& library = model.library();
    while (library.state().phase() == LibraryState::Phase::loading())
        co_await qCoro(&library, &Library::stateChanged);
    library.selectNote(note);
    co_await model.openSelection();
}

// Screenshots look the same on every machine: one style, one font, one scale.
void fixLooks(bool dark)
{
    QApplication::setStyle(DeferredIcons::over(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QApplication::setPalette(kitPalette(dark ? ColorScheme::dark : ColorScheme::light));
}

}  // namespace

int main(int argc, char** argv)
{
    // First, so that every block the program takes is held to them.
    raiseHeapThresholds();
    shareHeapArenas();
    // Read while Qt starts and the window is made, which measure no text yet.
    FontsReadAhead fonts;
    // Faulted in while Qt starts: what the window's thread allocates until the window is
    // shown, about a megabyte, and the picture of the window at its first size.
    HeapAhead heap(std::size_t(PennwickWindow::defaultWidth) * PennwickWindow::defaultHeight * 4 + (1 << 20));
    CorvaloSnapshot::captureArguments(argc, argv);
    const QStringList arguments = CorvaloSnapshot::arguments();
    const bool snapshot = CorvaloSnapshot::isActive(arguments);
    if (snapshot && CorvaloSnapshot::value(arguments, u"--snapshot-file")) {
        // Drawing a picture needs no screen, and no scaling of the desktop's.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        qputenv("QT_SCALE_FACTOR", "1");
    }

    installOpenMenusAccessible();
    // Connected while Qt starts, for the window that asks for it as it is made.
    std::optional<SessionBusAhead> sessionBus;
    if (SessionBusAhead::askedFor(arguments))
        sessionBus.emplace();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennwick"));
    QApplication::setApplicationVersion(QStringLiteral(PENNWICK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("app.corvalo.pennwick"));
    // Qt fills its font database from the configuration read ahead, and picks the families
    // that stand in for the window's font where it lacks a character, the first time a
    // text is measured: on the reading thread, while the window is made, rather than on
    // this one as the window is first laid out. The screenshot mode sets its own font.
    if (!snapshot)
        fonts.then([] { (void)QFontMetrics(QGuiApplication::font()).height(); });
    // That thread measures with the application, and its font cache must go before the
    // application does, as must the thread that connects the bus: whatever way this
    // function is left, they end here first.
    const auto aheadEnded = qScopeGuard([&fonts, &sessionBus] {
        fonts.wait();
        if (sessionBus)
            sessionBus->wait();
    });
    // A note named on the command line is read and built while the window is made and the
    // folder opens, rather than after: a long one takes longer than both.
    if (!snapshot)
        if (const auto named = pathArgument(arguments); named && named->isFile())
            NoteReadAhead::start(named->absoluteFilePath());
    const QIcon appIcon = DeferredIcons::fromFile(QStringLiteral(":/pennwick/pennwick.svg"));
    if (snapshot)
        fixLooks(CorvaloSnapshot::value(arguments, u"--snapshot-appearance") == QStringLiteral("dark"));
    else
        DeferredIcons::install();

    // The screenshot mode never reads or writes the user's settings.
    std::unique_ptr<QSettings> snapshotSettings;
    if (snapshot)
        snapshotSettings = CorvaloSnapshot::defaults(QStringLiteral("app.corvalo.pennwick.snapshot"));
    const QString settingsPath = snapshotSettings ? snapshotSettings->fileName() : SettingsDefaultsStore::standardPath();
    // Looked at before anything reads it: a file that cannot be used is kept aside and the
    // program starts with its standard settings. One that could not even be moved is left
    // alone, and this run keeps its settings in memory.
    const auto unusableSettings =
        snapshot ? std::nullopt
                 : SettingsFileCheck::prepare(settingsPath, settingsEntryTypes(), QDateTime::currentDateTimeUtc());
    const bool settingsInMemory = unusableSettings && !unusableSettings->movedAside();
    std::unique_ptr<DefaultsStore> defaultsStore;
    if (settingsInMemory)
        defaultsStore = std::make_unique<MemoryDefaultsStore>();
    else
        defaultsStore = std::make_unique<SettingsDefaultsStore>(settingsPath);
    DefaultsStore& defaults = *defaultsStore;
    AppUpdateCheck::Options updateOptions = AppUpdateCheck::launchOptions();
    // Made only for a run that keeps its settings in memory: a program ended at once, by a
    // kill or at its first picture, leaves it behind.
    std::optional<QTemporaryDir> throwAwaySettings;
    if (settingsInMemory)
        updateOptions.settingsPath = throwAwaySettings.emplace().filePath(QStringLiteral("Pennwick.conf"));
    CloudServices cloud;
    if (snapshot) {
        cloud.store = std::make_unique<NoCloudStore>();
        cloud.identity = std::make_unique<NoAccount>();
    } else {
        // A sync folder that is, holds or lies in the notes folder would put the store's
        // files among the notes: judged beside the folder this launch opens.
        const auto named = folderArgument(arguments);
        cloud = CloudServices::fromSettings(defaults, named ? named : rememberedFolder(defaults));
    }

    AssembledWindow assembled(AppModel::Environment{&defaults, cloud.store.get(), cloud.identity.get(),
                                                    snapshot ? PreferencesReach::thisComputerOnly
                                                             : PreferencesReach::shared,
                                                    nullptr, nullptr, nullptr},
                              std::move(updateOptions));
    AppModel& model = assembled.model();
    PennwickWindow& window = assembled.window();
    const NotebookPanes& panes = assembled.panes();
    const auto folder = snapshot ? std::optional<QString>() : folderArgument(arguments);

    if (folder || snapshot)
        window.mainView()->setRestoring(false);
    std::shared_ptr<AsyncTask> showingNote;
    std::unique_ptr<AfterNamedNote> afterNamedNote;
    if (folder) {
        std::shared_ptr<AsyncTask> opening = model.chooseFolder(*folder);
        window.mainView()->awaitOpening(opening);
        if (const auto note = noteArgument(arguments); note && opening) {
            afterNamedNote = std::make_unique<AfterNamedNote>(model.openNote(), &window, std::chrono::seconds(10));
            opening->whenEnded([&model, &showingNote, note = *note] {
                showingNote = AsyncTask::start([&model, note](CancelToken) { return showNamedNote(model, note); });
            });
        }
    }
    // The window's first measured text is the next to need them. The folder above starts
    // opening once the event loop runs: started before the window is shown, it drew the
    // notebook first but made the first picture no sooner, with more work before it.
    fonts.wait();

    // Asked to end from outside (the session ends, a kill, Ctrl+C in a terminal), the
    // window closes as quitting does: every note saved first.
    QuitSignals quitSignals;
    window.followQuitSignals(quitSignals);

    int status = 0;
    Snapshot::Surfaces surfaces;
    surfaces.panes = panes;
    surfaces.preferences = [](AppModel& m) -> QWidget* {
        return new PreferencesView(m.preferences(), pennwickBrand(), dailyFolderChoices(m), syncFolderShown(m));
    };
    surfaces.dailySheet = [](AppModel&) -> QWidget* {
        return new DailyFolderSheet(DailyFolderQuestion{QCoreApplication::translate("Snapshot", "Diary"), FolderPath::root()},
                                    {}, QStringLiteral("Notes"), [](const QString&, const FolderPath&) {}, [] {});
    };
    surfaces.nameSheet = [](AppModel&) -> QWidget* {
        return new NameSheet(QCoreApplication::translate("Snapshot", "Rename Note"),
                             QCoreApplication::translate("Snapshot", "Rename"), QStringLiteral("Launch plan"),
                             [](const QString&) {}, [] {});
    };
    const bool renders = snapshot && CorvaloSnapshot::value(arguments, u"--snapshot-file");
    // The update check asks at launch and whenever the application becomes active; the
    // screenshot mode makes none. The network it needs waits until the window shows its
    // content: a folder opening at launch is drawn first, not kept behind its empty space,
    // and a note named on the command line is shown first.
    if (renders) {
        QApplication::setWindowIcon(appIcon);
        assembled.updates().start();
    } else {
        const auto content = [view = window.mainView()] { return view->showsContent(); };
        const auto later = [&](std::function<void()> job) {
            if (afterNamedNote)
                afterNamedNote->add(std::move(job));
            else
                FirstPaint::afterShowing(&window, content, std::move(job));
        };
        // Where windows show an icon (X), it is read as the window is made: the icon plugin
        // and the scalable picture's library loaded, the picture drawn at four sizes, all
        // before the first paint. A window that opens on a folder shows no icon of its own
        // in it, so it gets its icon once it shows the folder; the greeting shows it, and
        // has it from the start.
        if (!snapshot && (folder || rememberedFolder(defaults)))
            later([appIcon] { QApplication::setWindowIcon(appIcon); });
        else
            QApplication::setWindowIcon(appIcon);
        later([&assembled] { assembled.updates().start(); });
        // How startup is timed from outside: the process ends at the first picture of the
        // window's content, without the work of closing. Asked last, it is seen first (the
        // application's event filters run newest first): the update check never begins.
        if (!qEnvironmentVariableIsEmpty("PENNWICK_EXIT_AT_FIRST_PAINT"))
            FirstPaint::afterShowing(&window, content, FirstPaint::endTimedStart);
        window.show();
        if (unusableSettings)
            tellUnusableSettings(*unusableSettings, &window);
    }
    auto driver = AsyncTask::start([&model, surfaces, arguments, &status](CancelToken) {
        return Snapshot::run(model, surfaces, arguments, [&status](int code) {
            status = code;
            QCoreApplication::exit(code);
        });
    });
    // Qt's X platform ends the program with exit(), on this thread and from inside the event
    // loop, when its connection to the X server breaks (the server crashed or was killed):
    // exec() never returns, no window closes and no quitting saves run. The notes' unsaved
    // edits reach the disk then, taken from the documents alone, with no window or X call.
    // A repaint written into the dead server's socket must not end the program first.
    surviveBrokenPipes();
    const SuddenExit lastSaves(
        [&model] { saveBeforeEnd(model.openNote(), QDir::homePath(), std::chrono::seconds(5)); });
    const int loop = app.exec();
    NoteReadAhead::discard();
    return renders ? status : loop;
}
