/*
 * Queues text-moving keys pressed while the column has no part, and placed() sends them back to it
 * as ordinary key events, oldest first. One more key, the last one to the text's end, is kept
 * apart and sent again after each placement until the column is whole. A flag marks that resend,
 * so that it can neither drop nor replace the key it comes from.
 */
#include "app/views/note-reader/ColumnKeysAhead.h"

#include "app/views/note-reader/ReaderColumn.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <utility>

namespace pennwick {

namespace {

// More than anyone types while a note opens; past it the keys are not for the text.
constexpr std::size_t mostKept = 64;

bool movesThroughText(const QKeyEvent& event)
{
    static constexpr QKeySequence::StandardKey moves[] = {
        QKeySequence::MoveToNextChar,        QKeySequence::MoveToPreviousChar,   QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,    QKeySequence::MoveToNextWord,       QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,        QKeySequence::SelectPreviousWord,   QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,       QKeySequence::SelectStartOfLine,    QKeySequence::SelectEndOfLine,
        QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,  QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,   QKeySequence::MoveToNextLine,       QKeySequence::MoveToPreviousLine,
        QKeySequence::SelectNextLine,        QKeySequence::SelectPreviousLine,   QKeySequence::MoveToNextPage,
        QKeySequence::MoveToPreviousPage,    QKeySequence::SelectNextPage,       QKeySequence::SelectPreviousPage,
    };
    // Space is tested by hand rather than through the sequences above. Shift+Space passes, but
    // Ctrl+Space does not, as Control survives the mask.
    if (event.key() == Qt::Key_Space && (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0)
        return true;
    return std::any_of(std::begin(moves), std::end(moves), [&](auto key) { return event.matches(key); });
}

bool goesToEnd(const QKeyEvent& event)
{
    return event.matches(QKeySequence::MoveToEndOfDocument) || event.matches(QKeySequence::SelectEndOfDocument);
}

std::unique_ptr<QKeyEvent> copied(const QKeyEvent& event)
{
    return std::unique_ptr<QKeyEvent>(event.clone());
}

}  // namespace

ColumnKeysAhead::ColumnKeysAhead(ReaderColumn& column) : column_(column) {}

ColumnKeysAhead::~ColumnKeysAhead() = default;

bool ColumnKeysAhead::keep(const QKeyEvent& event)
{
    if (column_.placedParts() > 0 || kept_.size() >= mostKept || !movesThroughText(event))
        return false;
    kept_.push_back(copied(event));
    return true;
}

void ColumnKeysAhead::pressed(const QKeyEvent& event)
{
    // During the resend from placed() the key is the held one itself, and going on would replace
    // or drop end_ midway.
    if (goingToEnd_)
        return;
    if (goesToEnd(event) && !column_.isWhole())
        end_ = copied(event);
    else
        end_.reset();
}

void ColumnKeysAhead::letGoOfEnd()
{
    if (!goingToEnd_)
        end_.reset();
}

// The queue is emptied before its first key is sent, so a key kept meanwhile cannot change the
// list being walked.
void ColumnKeysAhead::placed()
{
    if (column_.placedParts() == 0)
        return;
    // Each kept key acts on what it would have found had it waited, in the order pressed.
    for (std::unique_ptr<QKeyEvent>& key : std::exchange(kept_, {}))
        QCoreApplication::sendEvent(&column_, key.get());
    if (!end_)
        return;
    goingToEnd_ = true;
    // A fresh copy goes out each time, so end_ stays as it was pressed, whatever the handlers do
    // to their event.
    const std::unique_ptr<QKeyEvent> again = copied(*end_);
    QCoreApplication::sendEvent(&column_, again.get());
    goingToEnd_ = false;
    if (column_.isWhole())
        end_.reset();
}

}  // namespace pennwick
