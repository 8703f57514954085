#pragma once

#include <QAccessible>

#include <cstddef>
#include <vector>

class QTextDocument;

namespace pennwick {

class ReaderColumn;

// The blocks of a reading column's placed parts as elements of its document, in reading
// order: headings, paragraphs with their links, list items, task boxes, pictures, code.
// Qt's bridges to the platforms find an element again only by the id it was registered
// under, so each is registered once asked for, and let go of once its part is another.
class ColumnBlocks {
public:
    explicit ColumnBlocks(ReaderColumn* column) : column_(column) {}
    ColumnBlocks(const ColumnBlocks&) = delete;
    ColumnBlocks& operator=(const ColumnBlocks&) = delete;
    ~ColumnBlocks();

    int count() const;
    QAccessibleInterface* element(int index) const;
    int indexOf(const QAccessibleInterface* element) const;

private:
    struct Block {
        std::size_t part = 0;
        std::size_t mark = 0;
    };
    struct Made {
        QAccessible::Id id = 0;
        const QTextDocument* document = nullptr;  // of the part it was made for
    };
    std::vector<Block> blocks() const;

    ReaderColumn* column_;
    mutable std::vector<Made> made_;
};

}  // namespace pennwick
