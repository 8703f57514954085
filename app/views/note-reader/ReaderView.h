#pragma once

#include "app/views/note-reader/CopyFeedback.h"
#include "app/views/note-reader/PictureBlock.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/ReaderMarks.h"

#include <QTextBrowser>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QToolButton;

namespace pennwick {

class LayoutInSlices;

// The scrolling column of the reading view: the composed document, and drawn around it what
// a document cannot hold (quote bars, list markers, task boxes, rounded boxes, the code
// blocks' copy buttons and languages, picture placeholders).
class ReaderView final : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReaderView(QWidget* parent = nullptr);
    ~ReaderView() override;

    // Shows a new reading in place of the old one, keeping the scroll position.
    void showReading(ComposedReading reading, const ReaderStyle& style);
    // Takes the rest of a long note whose first screens are on screen: keeps the first
    // `count` pieces, which the rest's reading shows the same, and then adds that reading's
    // pieces after them, up to `to` at each call, in place. The rest is the whole note's,
    // or a first part of it that read the note's first `reach` units and that the whole
    // follows; only the whole ends the first screens.
    void keepPieces(std::size_t count, std::int64_t tasks, std::optional<qsizetype> reach);
    void extendReading(const Reading& rest, std::size_t to, bool whole);
    const ComposedReading& reading() const { return reading_; }
    const ReaderStyle& readerStyle() const { return style_; }

    void setTasksEnabled(bool enabled);
    bool tasksEnabled() const { return tasksEnabled_; }

    // The reading column's width.
    double columnWidth() const;
    // The widest a picture is shown: the column's width once the scroll bar shows.
    double pictureWidth() const;
    // The marks of the pieces now on screen (with a little to spare).
    std::vector<const ReaderMark*> visibleMarks() const;

    // Where the reader draws a mark, in document coordinates.
    QRectF markRect(const ReaderMark& mark) const;
    QRectF taskBoxRect(const ReaderMark& mark) const;
    QRectF markerRect(const ReaderMark& mark) const;

    void setPictureLook(const ReadingPiece::ID& id, PictureBlock::Look look);
    PictureBlock::Look pictureLook(const ReadingPiece::ID& id) const;

    CopyFeedback* copyFeedback(const ReadingPiece::ID& id);
    QToolButton* copyButton(const ReadingPiece::ID& id) const;
    // Puts a code block's characters on the clipboard.
    void copyCode(const ReaderMark& mark);

    // Never loads anything the reader did not put into the document itself.
    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void taskClicked(std::int64_t number);
    void linkClicked(const QUrl& url);
    // The column's width or the part on screen changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Where the marks go and how they are drawn, at the column's width now.
    ReaderMarks markLayout() const;
    const ReaderMark* taskAt(QPointF documentPoint) const;
    QPointF offset() const;
    void placeControls();
    void updateButton(QToolButton* button, bool showsCopied) const;
    // Stops listening to the document of a reading that went, and has the reading destroyed.
    void letGo(ComposedReading reading);

    ComposedReading reading_;
    ReaderStyle style_;
    // Where the reading was scrolled to before a shorter first part of it replaced it: it
    // goes back there once the rest is long enough, unless the reader scrolls first.
    int pendingScroll_ = -1;
    bool tasksEnabled_ = false;
    std::unordered_map<ReadingPiece::ID, PictureBlock::Look> looks_;
    std::unordered_map<ReadingPiece::ID, CopyFeedback*> feedback_;
    std::unordered_map<ReadingPiece::ID, QToolButton*> buttons_;
    LayoutInSlices* layoutSlices_ = nullptr;
};

}  // namespace pennwick
