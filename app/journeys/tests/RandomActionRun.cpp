#include "app/journeys/tests/RandomActionRun.h"

#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/views/organizer-views/FolderTreeModel.h"
#include "app/models/organizer/Organizer.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <utility>

namespace pennwick::journeys {

namespace {

// What a note holds, with the targets of its links left out (the window's own moves and
// renames rewrite those, and only those) and its task boxes read as one: the window's Undo
// takes back a box ticked while reading in the note's file, open or not, which the run
// cannot follow. The task journeys check the boxes themselves.
QByteArray linkless(const QByteArray& bytes)
{
    static const QRegularExpression links(QStringLiteral(R"(\]\([^)]*\)|\[\[[^\]]*\]\])"));
    static const QRegularExpression boxes(QStringLiteral(R"(^(\s*[-*+] )\[[ xX]\])"),
                                          QRegularExpression::MultilineOption);
    return QString::fromUtf8(bytes)
        .replace(links, QStringLiteral("]()"))
        .replace(boxes, QStringLiteral("\\1[?]"))
        .toUtf8();
}

std::optional<int> idIn(const QByteArray& bytes)
{
    static const QRegularExpression id(QStringLiteral(R"(\bid-(\d+)\b)"));
    const auto match = id.match(QString::fromUtf8(bytes));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

QString describe(const FolderSelection& selection)
{
    switch (selection.kind()) {
    case FolderSelection::Kind::allNotes: return QStringLiteral("All Notes");
    case FolderSelection::Kind::trash: return QStringLiteral("Trash");
    case FolderSelection::Kind::folder: break;
    }
    return u'/' + selection.folderPath()->description();
}

QString describe(const ShownItem& item)
{
    return item.entry ? item.entry->path.description() : QStringLiteral("(today's invitation)");
}

// A file the library lists: neither hidden nor in a hidden folder, as the Trash is.
bool isListed(const QString& file)
{
    const QStringList parts = file.split(u'/');
    return std::none_of(parts.cbegin(), parts.cend(), [](const QString& part) { return part.startsWith(u'.'); });
}

// Inside the first link the reading view shows.
std::optional<ReaderColumn::Place> firstLink(ReaderColumn& view)
{
    for (std::size_t part = 0; part < view.placedParts(); ++part)
        for (QTextBlock block = view.part(part).document->begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().isAnchor())
                    return ReaderColumn::Place{part, fragment.fragment().position() + 1};
    return std::nullopt;
}

constexpr int notesABurstAdds = 20;

QRegularExpressionMatch matchOf(const QString& pattern, const QString& action)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(action);
}

}  // namespace

std::vector<ProjectFile> randomActionsProject()
{
    const auto note = [](const char* path, const char* bytes) {
        return ProjectFile{QString::fromUtf8(path), QByteArray(bytes)};
    };
    std::vector<ProjectFile> files = {
        note("Trip.md", "# Trip\n\nid-1\n\n- [ ] passport\n- [x] tickets\n\nSee [plans](Work/Plans.md) and [[Ideas]].\n"),
        note("Work/Plans.md", "# Plans\n\nid-2\n\nBack to the [trip](../Trip.md).\n"),
        note("Work/Ideas.md", "# Ideas\n\nid-3\n\n- [ ] a boat\n"),
        note("Work/Deep/Notes.md", "# Notes\n\nid-4\n\nUp to [plans](../Plans.md).\n"),
        note("Pictures/Wide.md", "# Wide\n\nid-5\n\n![wide](Attachments/wide.png)\n\nAfter.\n"),
        note("Pictures/Small.md", "# Small\n\nid-6\n\n![small](Attachments/small.png) beside [trip](../Trip.md).\n"),
        note("Windows.md", "# Windows\r\n\r\nid-7\r\n\r\n- [ ] reboot\r\nSee [[Trip]].\r\n"),
        note("Empty.md", "id-8\n"),
        {QStringLiteral("Pictures/Attachments/wide.png"), png(700, 80)},
        {QStringLiteral("Pictures/Attachments/small.png"), png(24, 24)},
    };
    files.push_back(note("Pictures/Tall.md", "# Tall\n\nid-9\n\n![tall](Attachments/tall.png)\n"));
    files.push_back({QStringLiteral("Pictures/Attachments/tall.png"), png(1000, 1000)});
    return files;
}

RandomActionRun::RandomActionRun(Journey& j, std::uint64_t seed) : j_(j), random_(seed), burst_(j.root())
{
    QDirIterator files(j_.root(), {QStringLiteral("*.md")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QByteArray bytes = j_.read(QDir(j_.root()).relativeFilePath(files.next()));
        if (const auto id = idIn(bytes))
            expect(*id, bytes, QStringLiteral("the project as made"));
    }
}

RandomActionRun::~RandomActionRun() = default;

QString RandomActionRun::numberedLog() const
{
    QString out;
    for (qsizetype i = 0; i < log_.size(); ++i)
        out += QStringLiteral("%1: %2\n").arg(i + 1).arg(log_[i]);
    return out;
}

QStringList RandomActionRun::actionsOf(const QString& numbered)
{
    static const QRegularExpression line(QStringLiteral(R"(^\s*\d+: (.+)$)"));
    QStringList actions;
    for (const QString& text : numbered.split(u'\n'))
        if (const auto match = line.match(text); match.hasMatch())
            actions << match.captured(1);
    return actions;
}

// Each action is printed as it starts, so that a crash, too, leaves the list to replay.
void RandomActionRun::record(const QString& action)
{
    log_ << action;
    std::cout << "  " << log_.size() << ": " << action.toStdString() << std::endl;
}

bool RandomActionRun::step()
{
    atRest();
    followOpenDocument();
    const QString action = choose();
    record(action);
    perform(action);
    if (!answers())
        return false;
    followOpenDocument();
    return true;
}

bool RandomActionRun::replay(const QString& action)
{
    atRest();
    followOpenDocument();
    record(action);
    perform(action);
    if (!answers())
        return false;
    followOpenDocument();
    return true;
}

int RandomActionRun::below(int n) { return n <= 0 ? 0 : int(random_() % std::uint64_t(n)); }
QString RandomActionRun::token() { return QStringLiteral("w%1").arg(++typed_); }

NoteDocument* RandomActionRun::document() const
{
    const auto& state = j_.model().openNote().state();
    return state.kind() == OpenNote::State::Kind::open ? state.document() : nullptr;
}

std::optional<RandomActionRun::Seen> RandomActionRun::openDocument() const
{
    const auto& state = j_.model().openNote().state();
    if (state.kind() != OpenNote::State::Kind::open || !state.sharedDocument())
        return std::nullopt;
    return Seen{state.sharedDocument(), state.document()->fileBytes(), state.document()->knownStamp()};
}

// A note that closed saves what it held when it closed, typing of the same step
// included; that is what its file must hold. Without edits it writes nothing, and the
// file keeps what another program may have written just before. A note that stays
// open and saved during the step (its autosave, or a reload) holds what its file
// holds: the note may close later without another write, so its file is known now.
void RandomActionRun::followOpenDocument()
{
    const std::optional<Seen> before = std::exchange(opened_, openDocument());
    if (!before)
        return;
    if (opened_ && opened_->document == before->document) {
        NoteDocument& open = *opened_->document;
        if (opened_->stamp != before->stamp && !open.isEdited() && open.savesOnTheirWay() == 0 &&
            !open.hasConflict() && open.saveProblem() == NoteDocument::SaveProblem::none)
            if (const auto id = idIn(opened_->bytes))
                expect(*id, opened_->bytes, QStringLiteral("the open note after its save"));
        return;
    }
    waitUntilStill();
    NoteDocument& closed = *before->document;
    const bool wrote = closed.isEdited() || closed.knownStamp() != before->stamp;
    if (!wrote)
        return;
    // A closing save that failed keeps the text for the note's next opening, where a
    // later save lands it; the next check looks again.
    if (closed.saveProblem() != NoteDocument::SaveProblem::none) {
        unsettled_.push_back(before->document);
        return;
    }
    const QByteArray held = closed.fileBytes();
    if (const auto id = idIn(held))
        expect(*id, held, QStringLiteral("a note that closed"));
}

// The window answers: a job posted now runs soon.
bool RandomActionRun::answers()
{
    bool ran = false;
    QTimer::singleShot(0, &j_.window(), [&ran] { ran = true; });
    return Journey::waitFor([&ran] { return ran; }, 10000);
}

// A closing save, or a move, rename or Trash of the window's, may still be on its way
// (a question answered, a save before the move); what another program writes meanwhile
// may land at a name the window has just left, and no user could say what then belongs
// where. A note just made is not yet chosen and opened until the folder shows it. The
// run's other program waits until the window is still.
bool RandomActionRun::waitUntilStill() const
{
    const auto done = [](const auto& task) { return !task || task->isFinished(); };
    Journey::settle();
    const bool still = Journey::waitFor([&] {
        FolderWrites& writes = j_.model().writes();
        return done(j_.model().openNote().closingTask()) && done(writes.current()) && done(writes.waiting()) &&
               !j_.model().library().awaiting() && done(j_.model().searching());
    });
    Journey::settle();
    return still;
}

// A note that closed while the window came to rest did so before what the other
// program does next, and its closing save is accounted for first.
bool RandomActionRun::windowIsStill()
{
    const bool still = waitUntilStill();
    followOpenDocument();
    return still;
}

// What the next action is chosen from must not depend on how fast the machine is: the
// window is still, the open note loaded and no save of it on its way, and the library has
// taken in what the folder holds. The open note's autosave may still be to come; an
// action whose outcome depends on it waits for it itself.
bool RandomActionRun::atRest()
{
    bool rest = waitUntilStill();
    rest = Journey::waitFor([&] {
               if (j_.model().openNote().state().kind() == OpenNote::State::Kind::opening)
                   return false;
               NoteDocument* doc = document();
               if (!doc)
                   return true;
               const bool shown = j_.model().openNote().mode() == NoteMode::edit ? j_.textView() != nullptr
                                                                                 : j_.reader() != nullptr;
               return shown && doc->savesOnTheirWay() == 0;
           }) && rest;
    rest = Journey::waitFor([&] { return listingMismatch().isEmpty(); }) && rest;
    return waitUntilStill() && rest;
}

bool RandomActionRun::openNoteSaved() const
{
    NoteDocument* doc = document();
    return !doc || doc->saveProblem() != NoteDocument::SaveProblem::none ||
           (!doc->isEdited() && doc->savesOnTheirWay() == 0);
}

QString RandomActionRun::listingMismatch() const
{
    QStringList listed;
    for (const auto& [path, entry] : j_.model().library().state().notes()) {
        Q_UNUSED(entry);
        listed << path.description();
    }
    QStringList onDisk;
    QDirIterator files(j_.root(), {QStringLiteral("*.md")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (const QString file = QDir(j_.root()).relativeFilePath(files.next()); isListed(file))
            onDisk << file;
    listed.sort();
    onDisk.sort();
    if (listed == onDisk)
        return {};
    return QStringLiteral("the library lists %1 but the folder holds %2")
        .arg(listed.join(QStringLiteral(", ")), onDisk.join(QStringLiteral(", ")));
}

QString RandomActionRun::choose()
{
    const int pick = below(100);
    const auto press = [](const char* keys) { return QStringLiteral("press ") + QString::fromLatin1(keys); };
    if (pick < 12)
        return chooseFolder();
    if (pick < 26)
        return chooseRow();
    if (pick < 40) {
        if (!j_.textView() || j_.textView()->isReadOnly())
            return QStringLiteral("(skipped) type");
        return QStringLiteral("type ' %1'").arg(token());
    }
    if (pick < 44)
        return press("Return");
    if (pick < 50)
        return press("Ctrl+E");
    if (pick < 55)
        return press("Ctrl+Z");
    if (pick < 58)
        return press("Ctrl+Shift+Z");
    if (pick < 60)
        return below(2) == 0 ? QStringLiteral("Edit ▸ Redo") : QStringLiteral("Edit ▸ Undo");
    if (pick < 63)
        return QStringLiteral("arrow %1 in the sidebar").arg(below(2) == 0 ? QStringLiteral("down") : QStringLiteral("up"));
    if (pick < 66)
        return press(j_.model().library().layout() == NotesLayout::list ? "Ctrl+2" : "Ctrl+1");
    if (pick < 70)
        return chooseTask();
    if (pick < 72)
        return press("Ctrl+B");
    if (pick < 74)
        return press("Ctrl+I");
    if (pick < 76)
        return QStringLiteral("press Ctrl+F, type 'Trip', Escape");
    if (pick < 78) {
        const QString text = below(2) ? QStringLiteral("trip") : QStringLiteral("id");
        return QStringLiteral("press Ctrl+K, type '%1'%2").arg(text, below(2) ? QStringLiteral(", Escape") : QString());
    }
    if (pick < 81) {
        static const QStringList items = {QStringLiteral("Move to Trash"), QStringLiteral("Put Back"),
                                          QStringLiteral("Work"), QStringLiteral("Pictures")};
        return QStringLiteral("File ▸ ") + items[below(int(items.size()))];
    }
    if (pick < 83)
        return below(2) ? QStringLiteral("press Ctrl+N, type 'New %1', Return").arg(token()) : press("Ctrl+N");
    if (pick < 90)
        return chooseOutsideEdit();
    if (pick < 94)
        return chooseOutsideRename();
    if (pick < 96) {
        static const QStringList places = {QStringLiteral("list"), QStringLiteral("board"), QStringLiteral("sidebar"),
                                           QStringLiteral("text")};
        return QStringLiteral("focus ") + places[below(int(places.size()))];
    }
    if (pick < 98)
        return chooseLink();
    if (pick < 99)
        return QStringLiteral("press Ctrl+, and close");
    return chooseBurst();
}

QString RandomActionRun::chooseFolder()
{
    QStringList rows;
    FolderTreeModel& tree = j_.sidebar().folderModel();
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree.rowCount(parent); ++row) {
            const QModelIndex index = tree.index(row, 0, parent);
            rows << describe(tree.selectionAt(index));
            collect(index);
        }
    };
    collect({});
    if (rows.empty())
        return QStringLiteral("(skipped) click a folder");
    return QStringLiteral("click folder ") + rows[below(int(rows.size()))];
}

// The rows by their notes' names, not in the order shown: a date the disk gave decides that.
QString RandomActionRun::chooseRow()
{
    const bool board = j_.model().library().layout() == NotesLayout::board;
    QStringList rows;
    if (board) {
        for (const ShownItem& item : j_.board().model().cards())
            rows << describe(item);
    } else {
        NoteList& list = j_.list();
        for (int row = 0; row < list.model()->rowCount(); ++row)
            rows << describe(list.rows().rowAt(row));
    }
    rows.sort();
    if (rows.empty())
        return board ? QStringLiteral("(skipped) click a card") : QStringLiteral("(skipped) click a row");
    const QString row = rows[below(int(rows.size()))];
    if (!board)
        return QStringLiteral("click row ") + row;
    return QStringLiteral("click card ") + row + (below(4) == 0 ? QStringLiteral(" with Ctrl") : QString());
}

// Tasks and links are counted in the note's text: the views lay it out a part at a time,
// and how far they got depends on the machine. Those not shown yet take no click.
QString RandomActionRun::chooseTask()
{
    static const QRegularExpression task(QStringLiteral(R"(^\s*[-*+] \[[ xX]\])"), QRegularExpression::MultilineOption);
    NoteDocument* doc = document();
    const int boxes = doc ? int(doc->text().count(task)) : 0;
    if (boxes == 0 || (j_.textView() && j_.textView()->isReadOnly()))
        return QStringLiteral("(skipped) tick a task");
    return QStringLiteral("tick task %1").arg(below(boxes));
}

QString RandomActionRun::chooseLink() const
{
    NoteDocument* doc = document();
    if (doc && doc->text().contains(QStringLiteral("](")) && (j_.textView() || j_.reader()))
        return QStringLiteral("click a link");
    return QStringLiteral("(skipped) click a link");
}

QString RandomActionRun::chooseOutsideEdit()
{
    const auto notes = notesOnDisk();
    if (notes.empty())
        return QStringLiteral("(skipped) outside edit");
    const QString file = notes[std::size_t(below(int(notes.size())))].second;
    const int seconds = below(3) - 1;
    return QStringLiteral("outside edit of %1: 'outside %2', dated %3 s").arg(file, token()).arg(seconds);
}

QString RandomActionRun::chooseOutsideRename()
{
    const auto notes = notesOnDisk();
    if (notes.empty())
        return QStringLiteral("(skipped) outside rename");
    const QString file = notes[std::size_t(below(int(notes.size())))].second;
    if (!isListed(file))
        return QStringLiteral("(skipped) outside rename of ") + file;
    // One mark of the rename at a time, so that a long run's names stay far from the
    // length a name may have.
    static const QRegularExpression marks(QStringLiteral(R"((-w\d+)+\.md$)"));
    QString renamed = file;
    renamed.replace(marks, QStringLiteral(".md"));
    renamed = renamed.left(renamed.size() - 3) + u'-' + token() + QStringLiteral(".md");
    return QStringLiteral("outside rename of %1 to %2").arg(file, renamed);
}

QString RandomActionRun::chooseBurst()
{
    const std::vector<OutsideBurst::Tool> tools = OutsideBurst::available();
    const OutsideBurst::Tool tool = tools[std::size_t(below(int(tools.size())))];
    const QString mark = token();
    QString action = QStringLiteral("outside burst by %1, mark %2").arg(OutsideBurst::name(tool), mark);
    if (j_.textView() && !j_.textView()->isReadOnly())
        action += QStringLiteral(", typing ' %1'").arg(token());
    return action;
}

QString RandomActionRun::chooseEnd()
{
    atRest();
    if (j_.textView() && !j_.textView()->isReadOnly())
        return QStringLiteral("type ' %1', then quit").arg(token());
    return QStringLiteral("quit");
}

bool RandomActionRun::isEnd(const QString& action)
{
    return action == QStringLiteral("quit") || matchOf(QStringLiteral("type '(.*)', then quit"), action).hasMatch();
}

// Quits with the window's command, right after typing into the open note when the action says so.
void RandomActionRun::end(const QString& action)
{
    atRest();
    followOpenDocument();
    record(action);
    if (const auto typing = matchOf(QStringLiteral("type '(.*)', then quit"), action); typing.hasMatch()) {
        typeText(typing.captured(1));
        if (const auto seen = openDocument(); seen && !seen->document->hasConflict())
            if (const auto id = idIn(seen->bytes))
                expect(*id, seen->bytes, QStringLiteral("the open note at the end"));
    } else {
        check(nullptr);
    }
    answerOpenQuestions();
    j_.quitProgram();
}

void RandomActionRun::perform(const QString& action)
{
    if (action.startsWith(QStringLiteral("(skipped) ")))
        return;
    QRegularExpressionMatch m;
    const auto is = [&](const char* pattern) {
        m = matchOf(QString::fromUtf8(pattern), action);
        return m.hasMatch();
    };
    if (is("click folder (.+)"))
        return clickFolder(m.captured(1));
    if (is("click row (.+)"))
        return clickRow(m.captured(1));
    if (is("click card (.+?)( with Ctrl)?"))
        return clickCard(m.captured(1), !m.captured(2).isEmpty());
    if (is("type '(.*)'"))
        return typeText(m.captured(1));
    if (is("press Ctrl\\+F, type '(.*)', Escape"))
        return find(m.captured(1));
    if (is("press Ctrl\\+K, type '(.*)'(, Escape)?"))
        return searchAll(m.captured(1), !m.captured(2).isEmpty());
    if (is("press Ctrl\\+N, type '(.*)', Return"))
        return newNote(m.captured(1));
    if (is("press Ctrl\\+, and close"))
        return preferences();
    if (is("press (.+)")) {
        const QKeySequence keys = QKeySequence::fromString(m.captured(1), QKeySequence::PortableText);
        if (keys.isEmpty())
            ADD_FAILURE() << "no keys in " << action.toStdString();
        return j_.press(keys);
    }
    if (is("Edit ▸ (Undo|Redo)")) {
        using Command = MenuCommands::Command;
        j_.commands().action(m.captured(1) == QStringLiteral("Redo") ? Command::redo : Command::undo)->trigger();
        return Journey::settle();
    }
    if (is("arrow (up|down) in the sidebar")) {
        j_.sidebar().setFocus();
        Journey::settle();
        return j_.press(m.captured(1) == QStringLiteral("down") ? Qt::Key_Down : Qt::Key_Up);
    }
    if (is("tick task (\\d+)"))
        return tickTask(m.captured(1).toInt());
    if (is("File ▸ (.+)")) {
        j_.chooseNow(QStringLiteral("File"), m.captured(1));
        return;
    }
    if (is("outside edit of (.+): '(.*)', dated ([-+]?\\d+) s"))
        return outsideEdit(m.captured(1), m.captured(2).toUtf8() + '\n', m.captured(3).toInt());
    if (is("outside rename of (.+?) to (.+)"))
        return outsideRename(m.captured(1), m.captured(2));
    if (is("outside burst by (\\w+), mark w(\\d+)(, typing '(.*)')?")) {
        const auto tool = OutsideBurst::toolNamed(m.captured(1));
        const std::vector<OutsideBurst::Tool> tools = OutsideBurst::available();
        if (!tool || std::find(tools.begin(), tools.end(), *tool) == tools.end()) {
            std::cout << "     (this machine has no " << m.captured(1).toStdString() << ")" << std::endl;
            return;
        }
        return outsideBurst(*tool, m.captured(2).toInt(), m.captured(4));
    }
    if (is("focus (list|board|sidebar|text)"))
        return focusSomewhere(m.captured(1));
    if (is("click a link"))
        return clickLink();
    ADD_FAILURE() << "the run knows no action \u201c" << action.toStdString() << "\u201d";
}

void RandomActionRun::clickFolder(const QString& described)
{
    FolderTreeModel& tree = j_.sidebar().folderModel();
    std::function<std::optional<FolderSelection>(const QModelIndex&)> search =
        [&](const QModelIndex& parent) -> std::optional<FolderSelection> {
        for (int row = 0; row < tree.rowCount(parent); ++row) {
            const QModelIndex index = tree.index(row, 0, parent);
            if (describe(tree.selectionAt(index)) == described)
                return tree.selectionAt(index);
            if (auto found = search(index))
                return found;
        }
        return std::nullopt;
    };
    if (const auto selection = search({}))
        j_.clickFolder(*selection);
    else
        ADD_FAILURE() << "the sidebar shows no " << described.toStdString();
}

void RandomActionRun::clickRow(const QString& file)
{
    NoteList& list = j_.list();
    for (int row = 0; row < list.model()->rowCount(); ++row)
        if (describe(list.rows().rowAt(row)) == file) {
            const QModelIndex index = list.model()->index(row, 0);
            list.scrollTo(index);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(index).center());
            return Journey::settle();
        }
    ADD_FAILURE() << "the list shows no " << file.toStdString();
}

void RandomActionRun::clickCard(const QString& file, bool toggle)
{
    NoteBoard& board = j_.board();
    const ShownRows& cards = board.model().cards();
    for (std::size_t position = 0; position < cards.size(); ++position)
        if (describe(cards[position]) == file) {
            QTest::mouseClick(board.viewport(), Qt::LeftButton, toggle ? Qt::ControlModifier : Qt::NoModifier,
                              board.viewportPoint(board.cardRect(int(position)).center()));
            return Journey::settle();
        }
    ADD_FAILURE() << "the board shows no " << file.toStdString();
}

void RandomActionRun::typeText(const QString& text)
{
    QPointer<NoteTextView> view = j_.textView();
    if (!view || view->isReadOnly())
        return;
    if (!view->hasFocus())
        j_.focusText();
    if (!view)
        return;  // replaced by a reload meanwhile
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    j_.type(text);
}

void RandomActionRun::tickTask(int which)
{
    if (j_.textView() && j_.textView()->isReadOnly())
        return;
    j_.clickTaskBox(std::size_t(which));
}

bool RandomActionRun::focusTakesTyping() const
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return !text->isReadOnly();
    return false;
}

void RandomActionRun::find(const QString& text)
{
    j_.press(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The match stays selected after Escape, and the next Return or typing replaces
    // it: never the marker the run knows its notes by.
    if (focusTakesTyping() && !qobject_cast<NoteTextView*>(QApplication::focusWidget()))
        j_.type(text);
    j_.press(Qt::Key_Escape);
}

void RandomActionRun::searchAll(const QString& text, bool escape)
{
    j_.press(QKeySequence(Qt::CTRL | Qt::Key_K));
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) == j_.notebook().searchField())
        j_.type(text);
    if (escape)
        j_.press(Qt::Key_Escape);
}

void RandomActionRun::newNote(const QString& title)
{
    j_.press(QKeySequence(Qt::CTRL | Qt::Key_N));
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        j_.type(title);
        j_.press(Qt::Key_Return);
    }
}

std::vector<std::pair<int, QString>> RandomActionRun::notesOnDisk() const
{
    std::vector<std::pair<int, QString>> found;
    QDirIterator files(j_.root(), {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = QDir(j_.root()).relativeFilePath(files.next());
        if (const auto id = idIn(j_.read(file)))
            found.emplace_back(*id, file);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool RandomActionRun::isOpenFile(const QString& file) const
{
    const auto& state = j_.model().openNote().state();
    return state.kind() != OpenNote::State::Kind::none && state.path() == Journey::note(file);
}

// Another program appends a line to a note, the open one too. The window takes it in
// before the next action: what the note holds is then known again. The open note's
// autosave lands first, as a user pauses before switching programs: whether another
// program's change meets typing not yet saved must not depend on the machine's speed.
void RandomActionRun::outsideEdit(const QString& file, const QByteArray& added, int seconds)
{
    if (isOpenFile(file))
        Journey::waitFor([&] { return openNoteSaved(); });
    const int id = idIn(j_.read(file)).value_or(-1);
    const QByteArray bytes = j_.read(file) + added;
    j_.writeOutside(file, bytes, QDateTime::currentDateTime().addSecs(seconds));
    if (id >= 0)
        expect(id, bytes, QStringLiteral("another program's edit"));
    // A note still opening reads the file before or after the change; either way it
    // shows the change once it is open. The folder's watch may take its time on a
    // machine under load.
    if (isOpenFile(file) && !Journey::waitFor([&] {
            if (j_.model().openNote().state().kind() == OpenNote::State::Kind::opening)
                return false;
            if (!isOpenFile(file))
                return true;  // another note took its place; this one is read again when next opened
            NoteDocument* doc = document();
            return !doc || doc->hasConflict() || doc->fileBytes().contains(added);
        }, 30000))
        ADD_FAILURE() << "the open note " << file.toStdString() << " never showed another program's change ("
                      << describeOpenNote() << ")";
    Journey::settle();
}

void RandomActionRun::outsideRename(const QString& file, const QString& renamed)
{
    if (isOpenFile(file))
        Journey::waitFor([&] { return openNoteSaved(); });
    j_.renameOutside(file, renamed);
    Journey::settle();
}

// Many notes change at once, the open one among them, right after typing into it: nothing
// of the program runs between the last key and the burst, so the typing is never saved
// before it. The typing must not be lost: saved where the burst left the note, or kept in
// the window with the conflict shown.
void RandomActionRun::outsideBurst(OutsideBurst::Tool tool, int mark, const QString& typed)
{
    Journey::waitFor([&] { return openNoteSaved(); });
    std::shared_ptr<NoteDocument> typedInto;
    if (!typed.isEmpty()) {
        QPointer<NoteTextView> view = j_.textView();
        if (view && !view->isReadOnly() && j_.focusText() && view) {
            QTest::keyClicks(view, typed);
            if (const auto seen = openDocument())
                typedInto = seen->document;
        }
    }

    const auto& state = j_.model().openNote().state();
    const std::optional<NotePath> open =
        state.kind() == OpenNote::State::Kind::none ? std::nullopt : std::optional<NotePath>(state.path());
    std::mt19937_64 fates{std::uint64_t(mark)};
    std::vector<OutsideBurst::Change> changes;
    std::vector<std::pair<int, OutsideBurst::Change>> byId;
    for (const auto& [id, file] : notesOnDisk()) {
        if (!isListed(file))
            continue;
        using F = OutsideBurst::Fate;
        static constexpr std::array<std::optional<F>, 10> choices = {
            std::nullopt, F::writtenOver, F::writtenOver, F::writtenOver, F::writtenOver,
            F::deleted,   F::deleted,     F::madeAnew,    F::madeAnew,    F::renamedOver};
        std::optional<F> fate = choices[fates() % choices.size()];
        if (!fate && open == Journey::note(file))
            fate = F::writtenOver;
        if (!fate)
            continue;
        const QByteArray bytes = *fate == F::deleted ? QByteArray() : j_.read(file) + "bulk w" + QByteArray::number(mark) + '\n';
        changes.push_back({file, *fate, bytes});
        byId.emplace_back(id, changes.back());
        std::cout << "     " << file.toStdString() << " " << OutsideBurst::name(*fate).toStdString() << std::endl;
    }
    // The other copy brings notes of its own, so that the folder's events come as a flood;
    // later bursts change and delete them as they do the others.
    for (int i = 1; i <= notesABurstAdds; ++i) {
        const int id = 1000 * mark + i;
        const QString file = QStringLiteral("Burst/w%1-%2.md").arg(mark).arg(i);
        const QByteArray bytes = "# Burst " + QByteArray::number(i) + "\n\nid-" + QByteArray::number(id) + "\n";
        changes.push_back({file, OutsideBurst::Fate::added, bytes});
        byId.emplace_back(id, changes.back());
    }
    std::cout << "     and " << notesABurstAdds << " notes added in Burst/" << std::endl;
    QString why;
    if (!burst_.apply(tool, changes, &why))
        ADD_FAILURE() << OutsideBurst::name(tool).toStdString() << " failed: " << why.toStdString();
    for (const auto& [id, change] : byId) {
        if (change.fate == OutsideBurst::Fate::deleted) {
            expected_.erase(id);
            origins_.erase(id);
        } else {
            expect(id, change.bytes, QStringLiteral("another program's burst"));
        }
    }

    if (!atRest())
        ADD_FAILURE() << "the window never came to rest after the burst: " << listingMismatch().toStdString();
    if (!typedInto)
        return;
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(typed.trimmed()));
    const auto typingOnDisk = [&] {
        QDirIterator files(j_.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            if (QString::fromUtf8(j_.read(QDir(j_.root()).relativeFilePath(files.next()))).contains(word))
                return true;
        return false;
    };
    const bool kept = Journey::waitFor([&] {
        return typingOnDisk() ||
               (document() == typedInto.get() && typedInto->saveProblem() != NoteDocument::SaveProblem::none);
    });
    if (!kept && (tool != OutsideBurst::Tool::git || typingSurvivesAGitCheckout))
        ADD_FAILURE() << "the typing '" << typed.toStdString() << "' was lost in another program's burst by "
                      << OutsideBurst::name(tool).toStdString() << " (" << describeOpenNote() << ")";
}

void RandomActionRun::focusSomewhere(const QString& where)
{
    if (where == QStringLiteral("list"))
        j_.list().setFocus();
    else if (where == QStringLiteral("board"))
        j_.board().setFocus();
    else if (where == QStringLiteral("sidebar"))
        j_.sidebar().setFocus();
    else
        j_.focusText();
    Journey::settle();
}

// A click on the first link shown: Ctrl-click in the editor, a click in the reading view.
void RandomActionRun::clickLink()
{
    if (NoteTextView* view = j_.textView()) {
        const int at = view->noteDocument()->text().indexOf(QStringLiteral("]("));
        if (at < 0)
            return;
        QTextCursor cursor(view->document());
        cursor.setPosition(at - 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->cursorRect(cursor).center());
        return Journey::settle();
    }
    NoteReader* reader = j_.reader();
    if (!reader || !reader->view())
        return;
    ReaderColumn* view = reader->view();
    const auto at = firstLink(*view);
    if (!at)
        return;
    const QRectF link = ColumnCaret::rect(*view, *at);
    view->verticalScrollBar()->setValue(int(link.top()) - view->viewport()->height() / 2);
    // A link in a wide table's cell that is cut off is scrolled into view first, as a user would.
    view->reveal(link.adjusted(0, 0, 8, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->toViewport(link.center()).toPoint() + QPoint(1, 0));
    Journey::settle();
}

void RandomActionRun::preferences()
{
    j_.press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &j_.window() && top->isVisible() && top->windowTitle() == QStringLiteral("Preferences"))
            top->close();
    QApplication::setActiveWindow(&j_.window());
    Journey::settle();
}

// A sheet asking for a name or an alert telling of a failure, left open by the run,
// holds the window's keys, Quit's among them: the user answers each with Escape first.
void RandomActionRun::answerOpenQuestions()
{
    for (int round = 0; round < 8; ++round) {
        QDialog* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                open = dialog;
        if (!open)
            return;
        std::cout << "     (Escape answers \u201c" << open->windowTitle().toStdString() << "\u201d)" << std::endl;
        QTest::keyClick(open, Qt::Key_Escape);
        const QPointer<QDialog> asked(open);
        EXPECT_TRUE(Journey::waitFor([&] { return !asked || !asked->isVisible(); }))
            << "Escape left \u201c" << open->windowTitle().toStdString() << "\u201d open";
        // As a window manager gives the keys back to the window a dialog came from.
        QApplication::setActiveWindow(&j_.window());
        Journey::settle();
    }
}

bool RandomActionRun::check(QString* why)
{
    Journey::waitFor([&] { return !j_.model().writes().current(); });
    Journey::waitFor([&] {
        NoteDocument* doc = document();
        return !doc || doc->hasConflict() || (!doc->isEdited() && doc->savesOnTheirWay() == 0);
    });
    // A note that closed while the writes ran (a move took it out of the list shown) has
    // its closing save accounted for before the disk is compared.
    followOpenDocument();
    if (NoteDocument* doc = document(); doc && !doc->hasConflict())
        if (const auto id = idIn(doc->fileBytes()))
            expect(*id, doc->fileBytes(), QStringLiteral("the open note at a check"));
    std::erase_if(unsettled_, [&](const std::shared_ptr<NoteDocument>& doc) {
        if (doc->isEdited() || doc->saveProblem() != NoteDocument::SaveProblem::none)
            return false;
        if (const auto id = idIn(doc->fileBytes()); id && doc.get() != document())
            expect(*id, doc->fileBytes(), QStringLiteral("a note whose closing save landed later"));
        return true;
    });
    QString mismatch;
    const bool same = Journey::waitFor(
        [&] {
            mismatch = compareDisk();
            if (mismatch.isEmpty())
                mismatch = listingMismatch();
            return mismatch.isEmpty();
        },
        10000);
    if (why)
        *why = mismatch;
    return same;
}

bool RandomActionRun::compareAfterTheEnd(QString* why) const
{
    *why = compareDisk();
    return why->isEmpty();
}

QString RandomActionRun::compareDisk() const
{
    std::map<int, QStringList> places;
    QDirIterator files(j_.root(), {QStringLiteral("*.md")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QString out;
    while (files.hasNext()) {
        const QString file = QDir(j_.root()).relativeFilePath(files.next());
        const QByteArray bytes = j_.read(file);
        const auto id = idIn(bytes);
        if (!id)
            continue;
        places[*id] << file;
        const auto want = expected_.find(*id);
        if (want != expected_.end() && linkless(bytes) != want->second)
            out += QStringLiteral("%1 holds\n%2\ninstead of (%3)\n%4\n")
                       .arg(file, QString::fromUtf8(linkless(bytes)), origins_.at(*id), QString::fromUtf8(want->second));
    }
    bool lost = false;
    for (const auto& [id, want] : expected_) {
        Q_UNUSED(want);
        if (places[id].size() != 1)
            out += QStringLiteral("note id-%1 (%2) is at %3 places: %4\n")
                       .arg(id)
                       .arg(origins_.at(id))
                       .arg(places[id].size())
                       .arg(places[id].join(QStringLiteral(", ")));
        lost = lost || places[id].empty();
    }
    if (lost) {
        out += QStringLiteral("the project holds:\n");
        QDirIterator all(j_.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString file = QDir(j_.root()).relativeFilePath(all.next());
            out += QStringLiteral("  %1: %2\n").arg(file, QString::fromUtf8(j_.read(file).left(60).toPercentEncoding(" #-/")));
        }
    }
    return out;
}

// The open note's state, for a failure's message.
std::string RandomActionRun::describeOpenNote() const
{
    const auto& state = j_.model().openNote().state();
    const char* kinds[] = {"none", "opening", "open", "failed"};
    std::string out = std::string("state ") + kinds[int(state.kind())];
    if (NoteDocument* doc = document())
        out += std::string(", edited ") + (doc->isEdited() ? "yes" : "no") + ", saves on their way " +
               std::to_string(doc->savesOnTheirWay()) + ", save problem " + std::to_string(int(doc->saveProblem()));
    return out;
}

// What a note must hold from now on, and which action said so, for the report.
void RandomActionRun::expect(int id, const QByteArray& bytes, const QString& why)
{
    expected_[id] = linkless(bytes);
    origins_[id] = QStringLiteral("%1 after action %2").arg(why).arg(log_.size());
}

}  // namespace pennwick::journeys
