#pragma once

#include <QKeyEvent>

#include <memory>
#include <vector>

namespace pennwick {

class ReaderColumn;

// The keys a reader presses before the note is there to act on. A key that moves or pages
// through the text while no part is placed waits for the first part, then acts as though
// pressed then; the end of the text asked for while parts are still coming is gone to
// again as each one is placed, until the note is whole or the reader moves elsewhere.
class ColumnKeysAhead {
public:
    explicit ColumnKeysAhead(ReaderColumn& column);
    ~ColumnKeysAhead();

    // Keeps `event` for later when the column has nothing placed yet; says whether it did.
    bool keep(const QKeyEvent& event);
    // A key about to act: one to the text's end is held while the note is not whole, any
    // other lets go of it.
    void pressed(const QKeyEvent& event);
    // The reader moved by other means than the keys: the end is not wanted any more.
    void letGoOfEnd();
    // More parts were placed.
    void placed();

private:
    ReaderColumn& column_;
    std::vector<std::unique_ptr<QKeyEvent>> kept_;
    std::unique_ptr<QKeyEvent> end_;
    bool goingToEnd_ = false;
};

}  // namespace pennwick
