#pragma once

#include "app/views/browsing-views/NoteCard.h"
#include "core/project-model/Paths.h"
#include "core/text/Instant.h"

#include <QAbstractScrollArea>

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

class NoteBoardModel;
class NoteListMessageView;

// The notes as a board of cards in columns. The columns are decided from estimated
// heights before anything is drawn; each card is measured when it first comes near the
// visible area, so a board of thousands of notes lays out and scrolls at the cost of
// the cards on screen. Clicks, keys, the marquee and drags go to the board's model.
class NoteBoard final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit NoteBoard(NoteBoardModel& model, QWidget* parent = nullptr);
    ~NoteBoard() override;

    NoteBoardModel& model() const { return model_; }
    NoteListMessageView* message() const { return message_; }
    // The card at a position of the cards list, in the board's space (inside its margin).
    QRectF cardRect(int position) const;
    // The board point under a point of the viewport.
    QPointF boardPoint(QPoint viewportPoint) const;
    // The viewport point of a board point.
    QPoint viewportPoint(QPointF boardPoint) const;
    // The card under a point of the viewport.
    std::optional<int> cardAtViewportPoint(QPoint viewportPoint) const;

    // Opens the card at a position: its note in the list layout, or today's note.
    void openCard(int position);
    // The keyboard focus on the card at a position.
    void focusCard(int position);

signals:
    void noteMenuRequested(const std::vector<pennwick::NotePath>& notes, QPoint globalPosition);
    // A note's card was opened: the window follows with the focus once the note is open.
    void cardOpened(const pennwick::NotePath& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Slot {
        double top = 0;
        double height = 0;
    };

    void relayout();
    // Lays the cards out when they changed while the board was hidden: the slots then
    // still place the cards it showed last, which the model's columns no longer hold.
    // Everything that reads the slots comes through here first.
    void catchUp() const;
    void load();
    double measure(int position);
    std::size_t measureKey(int position) const;
    // The measured height of the card at `position`, when it was measured showing what it shows.
    std::optional<double> measuredHeight(int position) const;
    void placeColumn(std::size_t column);
    double contentHeight() const;
    void updateScrollRange();
    std::optional<int> cardAt(QPointF point) const;
    void scrollToCard(int position, bool centred);
    void showMessage();
    void tellAccessibility(bool cardsChanged);
    void paintCard(QPainter& painter, int position, const QRectF& rect, const QPalette& palette, Instant now);

    NoteBoardModel& model_;
    // Parallel to the model's columns: where each card sits in its column.
    std::vector<std::vector<Slot>> slots_;
    // Each position's column and place in it.
    std::vector<std::pair<std::size_t, std::size_t>> where_;
    // Measured heights by note, each with the key of what its card showed (for the
    // current width and text size): laying out many cards hashes what they show only for
    // the few measured.
    std::unordered_map<NotePath, std::pair<std::size_t, double>> measured_;
    // The lines of the cards measured last, by the same keys, for drawing them once they
    // come into view; the oldest go first.
    std::unordered_map<std::size_t, std::shared_ptr<const NoteCard::Lines>> laidOut_;
    std::deque<std::size_t> laidOutOrder_;
    NoteListMessageView* message_ = nullptr;

    // The pointer's story since the last press.
    enum class Press { none, card, board };
    Press press_ = Press::none;
    std::optional<int> pressedCard_;
    QPointF pressPoint_;
    bool marqueeStarted_ = false;
    // The cards changed while the board was hidden, and the slots are not laid out for them yet.
    bool layoutPending_ = false;
};

}  // namespace pennwick
