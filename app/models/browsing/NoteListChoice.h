#pragma once

#include "core/project-model/ProjectItem.h"
#include "core/project-model/TodaysNote.h"

#include <QDateTime>
#include <QObject>

#include <unordered_set>
#include <vector>

namespace pennwick {

class NoteActions;
class ShownNotes;

// What the user does with the rows of the note list, as the library and the organizer
// hear of it. The selected notes live in the library; the list only remembers whether
// the invitation to start today's note is the selected row, which no note stands for.
class NoteListChoice final : public QObject {
    Q_OBJECT

public:
    NoteListChoice(ShownNotes& shown, NoteActions& actions, QObject* parent = nullptr);

    bool startIsMarked() const { return startIsMarked_; }
    // The rows shown as selected: the library's notes, or the invitation alone.
    std::unordered_set<ListRow> selectedRows() const;

    // The rows the user chose by a click, a modified click or an arrow key.
    void choose(const std::unordered_set<ListRow>& rows);
    // A click on the invitation, or its accessible action.
    void openToday(const QDateTime& now);
    // Return: opens today's note from the invitation, or asks to rename the one selected
    // note. False when it does neither and the key is left to others.
    bool pressReturn(const QDateTime& now);
    // The delete command: the selected notes go to the organizer in path order.
    void deleteSelected();
    // What a drag of a selected row carries: every selected note, in path order.
    std::vector<ProjectItem> dragItems() const;
    // The notes a context menu on these rows acts on; none for the invitation alone.
    static std::vector<NotePath> menuNotes(const std::unordered_set<ListRow>& rows);

signals:
    void selectedRowsChanged();

private:
    void setStartIsMarked(bool marked);
    std::vector<NotePath> selectedNotes() const;

    ShownNotes& shown_;
    NoteActions& actions_;
    bool startIsMarked_ = false;
};

}  // namespace pennwick
