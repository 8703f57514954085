#pragma once

#include "app/views/note-reader/ColumnBlocks.h"

#include <QAccessibleWidget>

#include <cstddef>

class QAccessibleEvent;

namespace pennwick {

class ReaderColumn;

// What assistive technology gets of a reading column: a read-only document whose text is
// the placed parts' texts as one (see ColumnText), and whose elements are their blocks
// (see ColumnBlocks) before the column's own widgets.
class ColumnAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ColumnAccessible(ReaderColumn* column);

    // Makes every reading column answer with this; once for the program, before any column
    // is asked for its interface, since the first answer is kept.
    static void install();

    // What the column tells of its changes: its selection or caret moved; the parts from
    // `placedBefore` on were placed, their text added at the end; a new column took the old
    // one's place, the `lengthBefore` characters of the old one gone.
    static void selectionChanged(ReaderColumn* column);
    static void partsPlaced(ReaderColumn* column, std::size_t placedBefore);
    static void restarted(ReaderColumn* column, int lengthBefore);
    // The length of the column's text.
    static int length(const ReaderColumn& column);

    // Where those changes are told instead of to the platform's assistive technology (none:
    // to it again). Qt drops every event while none listens, as under an offscreen window.
    static void tellInstead(void (*listener)(QAccessibleEvent*));

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text type) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    ReaderColumn* column() const;
    // Tells that the column's elements changed.
    static void blocksChanged(ReaderColumn* column);

    ColumnBlocks blocks_;
};

}  // namespace pennwick
