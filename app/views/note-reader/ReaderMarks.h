#pragma once

#include "app/views/note-reader/PictureLook.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "core/markdown/TableScrolls.h"

#include <QRectF>

#include <functional>
#include <vector>

class QPainter;
class QTextDocument;
class QWidget;

namespace pennwick {

// Where the marks of one laid-out document of a reading go and how they are drawn: what the
// document itself cannot hold (quote bars, list markers, task boxes, rounded boxes, table
// header rules, code languages, picture placeholders). The document is the whole reading's
// or one part of a column of them; its top is where it starts down the column, and every
// place here is in the column's coordinates.
class ReaderMarks {
public:
    struct Look {
        ReaderStyle style;
        // The width the text runs in, between the column's margins.
        double columnWidth = 0;
        bool tasksEnabled = false;
        // How a picture's block shows; all are pending when not told.
        std::function<PictureBlock::Look(const ReadingPiece::ID&)> picture;
        // How far each wide table is scrolled to its side; none scrolls when not told.
        const TableScrolls* tables = nullptr;
    };

    // Marks of `document`, laid out, drawn for `widget` in its style.
    ReaderMarks(const QTextDocument& document, double top, const QWidget& widget, Look look);

    QRectF blockRect(int blockNumber) const;
    QRectF markRect(const ReaderMark& mark) const;
    QRectF boxRect(const ReaderMark& mark) const;
    QRectF markerRect(const ReaderMark& mark) const;
    QRectF taskBoxRect(const ReaderMark& mark) const;

    // The marks, of a document laid out in full, that reach between `from` and `to` down
    // the column, a box's padding included.
    std::vector<const ReaderMark*> between(const std::vector<ReaderMark>& marks, double from, double to) const;

    // What goes under the document's text, and what over it.
    void paintBehind(QPainter& painter, const std::vector<const ReaderMark*>& marks) const;
    void paintInFront(QPainter& painter, const std::vector<const ReaderMark*>& marks) const;

private:
    PictureBlock::Look pictureLook(const ReadingPiece::ID& id) const;

    const QTextDocument& document_;
    double top_;
    const QWidget& widget_;
    Look look_;
};

}  // namespace pennwick
