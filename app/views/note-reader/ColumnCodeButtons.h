#pragma once

#include "app/views/note-reader/ReaderComposer.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <vector>

class QToolButton;

namespace pennwick {

class CopyFeedback;
class ReaderColumn;

// The copy buttons of a reading column's code blocks: one in the header row of each code
// block on screen, in whichever part, that puts the code's characters on the clipboard and
// says "Copied" for a while. A block's confirmation lasts into a new column of the note
// while the block keeps its id. It lives as long as the column.
class ColumnCodeButtons final : public QObject {
    Q_OBJECT
public:
    explicit ColumnCodeButtons(ReaderColumn* column);
    ~ColumnCodeButtons() override;

    // The button of the code block `id` on screen, if it is.
    QToolButton* button(const ReadingPiece::ID& id) const;
    CopyFeedback* feedback(const ReadingPiece::ID& id);
    // Puts the code block's characters on the clipboard.
    void copy(const ReaderMark& mark);

    // Places the buttons over the code blocks on screen, and takes those of the others away.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton();
    void updateButton(QToolButton* button, bool showsCopied) const;
    // Drops the confirmations that are over or of code blocks the whole column no longer has.
    void forgetGone();

    QPointer<ReaderColumn> column_;
    QPointer<QWidget> viewport_;
    std::unordered_map<ReadingPiece::ID, QPointer<QToolButton>> shown_;
    // Buttons of blocks that left the screen, for those that come on it.
    std::vector<QPointer<QToolButton>> spare_;
    std::unordered_map<ReadingPiece::ID, CopyFeedback*> feedback_;
};

}  // namespace pennwick
