#pragma once

#include "app/models/note-document/LineEnds.h"

#include <QString>

#include <optional>
#include <vector>

namespace pennwick {

// One replacement in the note's text as the document saw it: at `position`, `removed`
// gave way to `added` (breaks written as U+2029, their kinds beside them).
struct TextEdit {
    qsizetype position = 0;
    QString removed;
    QString added;
    std::vector<LineEnd> removedEnds;
    std::vector<LineEnd> addedEnds;
};

// The note's own undo history. Qt's document undo would merge a command with the typing
// after it; here typing coalesces as people expect (a run of characters typed, or deleted,
// in one place) and every command is one step under its own name.
class NoteUndo {
public:
    struct Step {
        QString name;
        std::vector<TextEdit> edits;
        bool open = false;  // typing may still join it
    };

    static const QString& typingName();

    // An edit typed by the user; joins the open typing step when it continues it.
    void recordTyping(TextEdit edit);
    // An edit that is a whole step of its own.
    void recordCommand(QString name, std::vector<TextEdit> edits);
    // Whatever comes next starts a new step.
    void breakCoalescing();
    void clear();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    QString undoName() const { return canUndo() ? undo_.back().name : QString(); }
    QString redoName() const { return canRedo() ? redo_.back().name : QString(); }

    // The step to undo or redo, taken off its list; the caller applies it and hands it
    // over with done(), or drops it when the text no longer fits.
    std::optional<Step> takeUndo();
    std::optional<Step> takeRedo();
    void undone(Step step);
    void redone(Step step);

private:
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

}  // namespace pennwick
