#pragma once

// A seeded run of random actions on the program's window: clicks on folders, rows, cards,
// task boxes and links, the menu commands and their keys, typing, modes, and files changed,
// renamed or changed many at once on disk by other programs.
//
// Before each action the run waits until the window is at rest (the folder's events taken
// in, writes and closing saves landed, the open note loaded), then chooses the action from
// the seed's generator over what the models hold, never over what the screen shows halfway
// through an update: a seed takes the same path each time. Each action is one line of the
// log, and a log's lines replay the run without the seed.

#include "app/journeys/tests/Journey.h"
#include "app/journeys/tests/OutsideBurst.h"
#include "app/models/note-document/NoteDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace pennwick::journeys {

// Whether a note's typing that a `git checkout` of many notes writes over must survive,
// saved or held as a conflict. The program loses it today; true once that is mended.
inline constexpr bool typingSurvivesAGitCheckout = true;

// The small project every run starts from: notes in folders, pictures, links, tasks, a
// note with CR LF line ends and an all but empty one, each known by an id in its text.
std::vector<ProjectFile> randomActionsProject();

class RandomActionRun {
public:
    RandomActionRun(Journey& j, std::uint64_t seed);
    ~RandomActionRun();
    RandomActionRun(const RandomActionRun&) = delete;
    RandomActionRun& operator=(const RandomActionRun&) = delete;

    // The actions so far, one line each.
    const QStringList& log() const { return log_; }
    // The log as a file holds it, "number: action" a line, and the actions read back from
    // such a file (lines of another form are left out, so a test's output will do too).
    QString numberedLog() const;
    static QStringList actionsOf(const QString& numbered);

    // Once the window is at rest, one action chosen by the seed; false when the window
    // stopped answering.
    bool step();
    // Once the window is at rest, the action of this log line.
    bool replay(const QString& action);
    // The last action: typing right before Quit when the open note takes it, else Quit once
    // the saves landed.
    QString chooseEnd();
    static bool isEnd(const QString& action);
    void end(const QString& action);

    // Lets every save land and compares the notes on disk with what the actions explain,
    // and the listing with the disk.
    bool check(QString* why);
    bool compareAfterTheEnd(QString* why) const;

private:
    struct Seen {
        std::shared_ptr<NoteDocument> document;
        QByteArray bytes;
        std::optional<FileStamp> stamp;
    };
    void perform(const QString& action);
    void record(const QString& action);

    int below(int n);
    QString token();
    NoteDocument* document() const;
    std::optional<Seen> openDocument() const;
    void followOpenDocument();
    bool answers();
    bool waitUntilStill() const;
    bool windowIsStill();
    bool atRest();
    bool openNoteSaved() const;
    QString listingMismatch() const;

    QString choose();
    QString chooseFolder();
    QString chooseRow();
    QString chooseTask();
    QString chooseLink() const;
    QString chooseOutsideEdit();
    QString chooseOutsideRename();
    QString chooseBurst();

    void clickFolder(const QString& described);
    void clickRow(const QString& file);
    void clickCard(const QString& file, bool toggle);
    void typeText(const QString& text);
    void tickTask(int which);
    void find(const QString& text);
    void searchAll(const QString& text, bool escape);
    void newNote(const QString& title);
    void outsideEdit(const QString& file, const QByteArray& added, int seconds);
    void outsideRename(const QString& file, const QString& renamed);
    void outsideBurst(OutsideBurst::Tool tool, int mark, const QString& typed);
    void focusSomewhere(const QString& where);
    void clickLink();
    void preferences();
    void answerOpenQuestions();

    bool focusTakesTyping() const;
    bool isOpenFile(const QString& file) const;
    std::vector<std::pair<int, QString>> notesOnDisk() const;
    QString compareDisk() const;
    std::string describeOpenNote() const;
    void expect(int id, const QByteArray& bytes, const QString& why);

    Journey& j_;
    std::mt19937_64 random_;
    OutsideBurst burst_;
    std::map<int, QByteArray> expected_;
    std::map<int, QString> origins_;
    std::vector<std::shared_ptr<NoteDocument>> unsettled_;
    // The open note as the current action found it.
    std::optional<Seen> opened_;
    QStringList log_;
    int typed_ = 0;
};

}  // namespace pennwick::journeys
