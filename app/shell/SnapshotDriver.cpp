/*
 * Carries out a launch that is steered by command line options. run() applies the preferences
 * first, then draws either one sheet or the main window, and passes an exit status to `finish`.
 * Sheets are drawn before any fixture is opened; the main window comes after the fixture, layout,
 * note, mode and search steps. Both routes end in render(), which takes the widget over and turns
 * it into a PNG. The work is done in coroutines that hold the model by reference, so the model has
 * to outlive them.
 */
#include "app/shell/SnapshotDriver.h"

#include "app/models/application/AppModel.h"
#include "app/shell/MainView.h"
#include "kit/ui/ColorScheme.h"
#include "kit/ui/Snapshot.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>

namespace pennwick::Snapshot {

namespace {

using CorvaloSnapshot::has;
using CorvaloSnapshot::value;

// An option that is absent, or whose value is not recognised, leaves that preference as it was.
void applyPreferences(Preferences& preferences, const QStringList& arguments)
{
    if (const auto raw = value(arguments, u"--snapshot-text-size"))
        if (const auto size = TextSizes::fromRaw(*raw))
            for (const TextArea area : TextAreas::allCases)
                preferences.setTextSize(*size, area);
    if (const auto raw = value(arguments, u"--snapshot-editing-font"))
        if (const auto font = NoteFonts::fromRaw(*raw))
            preferences.setFont(*font, NoteMode::edit);
    if (const auto raw = value(arguments, u"--snapshot-reading-font"))
        if (const auto font = NoteFonts::fromRaw(*raw))
            preferences.setFont(*font, NoteMode::read);
    // The range is tested before the number is converted: "2" goes on, "4" and "-1" stop here, and
    // "two" has already failed in parseInteger().
    if (const auto raw = value(arguments, u"--snapshot-excerpt-lines"))
        if (const auto number = parseInteger(*raw); number && *number >= 0 && *number <= 3)
            if (const auto lines = ExcerptLineCounts::fromRaw(*number))
                preferences.setExcerptLines(*lines);
}

bool isDark(const QStringList& arguments)
{
    return value(arguments, u"--snapshot-appearance") == QStringLiteral("dark");
}

}  // namespace

std::optional<long long> parseInteger(const QString& text)
{
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    // toLongLong() would also accept surrounding spaces, so the characters are checked first: "+3"
    // gives 3, while " 3", "3a" and a lone "-" give none.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    // Digits alone can still overflow: 9223372036854775808 is one more than a long long holds and
    // gives none.
    if (!ok)
        return std::nullopt;
    return number;
}

QStringList titles(const QString& value)
{
    // "Plan,,Ideas" gives "Plan" and "Ideas", but "Plan, Ideas" gives " Ideas" with its space,
    // which then has to match a title exactly.
    QStringList pieces = value.split(u',');
    pieces.removeAll(QString());
    return pieces;
}

// The titles are taken by value because the coroutine can still need them after the caller's own
// list is gone.
QCoro::Task<void> selectNotesNamed(QStringList titles, Library& library)
{
    // Tested again after every signal, since a state change does not have to mean that loading is
    // over.
    while (library.state().phase() == LibraryState::Phase::loading())
        co_await qCoro(&library, &Library::stateChanged);

    std::unordered_set<NotePath> matching;
    std::optional<FolderPath> folder;
    bool oneFolder = true;
    for (const auto& [path, entry] : library.state().notes()) {
        if (!titles.contains(path.title()))
            continue;
        matching.insert(path);
        if (!folder)
            folder = path.folder;
        else if (!(*folder == path.folder))
            oneFolder = false;
    }
    // With no match the selection stays as it was. Past this point `folder` is set, because it was
    // filled along with the first match.
    if (matching.empty())
        co_return;
    // Matches in one folder select that folder; matches spread over two or more select all notes.
    const FolderSelection chosen = oneFolder ? FolderSelection::folder(*folder) : FolderSelection::allNotes();
    // The folder is chosen first with the notes left alone; the second call then reads back the
    // folder the library now holds and adds the matches to it.
    library.select(Selection::make(chosen, library.selection().notes, std::nullopt));
    library.select(Selection::make(library.selection().folder, matching, std::nullopt));
}

QCoro::Task<bool> render(QWidget* content, std::optional<QSize> size, QString path, bool dark)
{
    // Owned from the start, so every early return below also deletes the widget.
    std::unique_ptr<QWidget> root(content);
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    root->setPalette(kitPalette(scheme));
    root->setAutoFillBackground(true);
    // The widget has to be shown to get its layout, but no window should appear on the screen.
    root->setAttribute(Qt::WA_DontShowOnScreen);
    // Without a given size the widget's own hint is used, cut to 10000 in each direction to bound
    // the image.
    if (size)
        root->setFixedSize(*size);
    else
        root->resize(root->sizeHint().boundedTo(QSize(10000, 10000)));
    root->show();

    // A cancelled wait is no reason not to draw.
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));

    const QImage image = root->grab().toImage();
    root->close();
    if (image.isNull())
        co_return false;
    // Encoded in memory first, so a failed encoding touches neither destination and the full byte
    // count is known for checking the write.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        co_return false;

    if (path == u"-") {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            co_return false;
        const bool written = out.write(png) == png.size();
        out.flush();
        co_return written;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        co_return false;
    // Flushed before the commit, which does not see the error of bytes it still had to
    // write itself.
    if (file.write(png) != png.size() || !file.flush()) {
        file.cancelWriting();
        co_return false;
    }
    co_return file.commit();
}

QCoro::Task<void> run(AppModel& model, Surfaces surfaces, QStringList arguments, std::function<void(int)> finish)
{
    if (!CorvaloSnapshot::isActive(arguments))
        co_return;
    applyPreferences(model.preferences(), arguments);

    const auto file = value(arguments, u"--snapshot-file");
    const bool dark = isDark(arguments);
    const std::pair<const char16_t*, std::function<QWidget*(AppModel&)>> sheets[] = {
        {u"--snapshot-preferences", surfaces.preferences},
        {u"--snapshot-daily-sheet", surfaces.dailySheet},
        {u"--snapshot-name-sheet", surfaces.nameSheet},
    };
    // The first flag in table order wins and ends the run, even if others are given. Without an
    // output file the sheets are skipped; a sheet that has no factory ends with status 1.
    for (const auto& [flag, make] : sheets) {
        if (!has(arguments, flag) || !file)
            continue;
        QWidget* surface = make ? make(model) : nullptr;
        bool written = false;
        if (surface)
            written = co_await render(surface, std::nullopt, *file, dark);
        finish(written ? 0 : 1);
        co_return;
    }

    if (has(arguments, u"--snapshot-main"))
        co_await model.openFixture(Instant::fromDateTime(QDateTime::currentDateTimeUtc()).value_or(Instant()));
    if (const auto raw = value(arguments, u"--snapshot-layout"))
        if (const auto layout = NotesLayouts::fromRaw(*raw))
            model.library().setLayout(*layout);
    if (const auto raw = value(arguments, u"--snapshot-note")) {
        // The selection has to be complete before it is opened, and it waits for the library to
        // finish loading.
        co_await selectNotesNamed(titles(*raw), model.library());
        co_await model.openSelection();
    }
    if (value(arguments, u"--snapshot-mode") == QStringLiteral("read"))
        model.openNote().toggleMode();
    if (const auto text = value(arguments, u"--snapshot-search")) {
        model.setSearchText(*text);
        co_await model.runSearch(CancelToken());
    }
    // Without an output file the model stays set up as asked and `finish` is not called, so the
    // application keeps running.
    if (!file)
        co_return;
    auto* view = new MainView(model, surfaces.panes);
    view->setRestoring(false);
    const bool written = co_await render(view, QSize(1024, 720), *file, dark);
    finish(written ? 0 : 1);
}

}  // namespace pennwick::Snapshot
