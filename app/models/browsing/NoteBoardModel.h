#pragma once

#include "app/models/browsing/ShownNotes.h"
#include "core/project-model/BoardGrid.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/TextSize.h"
#include "core/project-model/ProjectItem.h"
#include "core/project-model/TodaysNote.h"

#include <QDateTime>
#include <QObject>

#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

class NoteActions;

// One card of the board: a note, today's note, or the invitation to start today's note.
using BoardCard = ShownItem;

// The board apart from its drawing: the cards, the columns they go in (decided from
// estimated heights, so nothing moves between columns as cards are measured), the
// keyboard focus, the marquee and every selection change a click, a key or a drag asks
// for. Sizes are in device-independent pixels, in the space of the row of columns
// (inside the board's margin).
class NoteBoardModel final : public QObject {
    Q_OBJECT

public:
    static constexpr double margin = 24;
    static constexpr double minimumColumnWidth = 200;
    static constexpr double columnSpacing = 16;
    static constexpr double cardSpacing = 16;
    // How far a drag on the board goes before it draws a marquee.
    static constexpr double marqueeThreshold = 10;

    NoteBoardModel(ShownNotes& shown, NoteActions& actions, QObject* parent = nullptr);

    ShownNotes& shown() const { return shown_; }
    TextSize size() const { return size_; }
    const ShownRows& cards() const { return shown_.rows(); }
    const BoardGrid& grid() const { return fresh().grid_; }
    const BoardColumns& columns() const { return fresh().columns_; }
    std::optional<int> positionOf(const ListRow& id) const;
    // The height the columns were dealt out by, for the card at a position.
    double estimatedHeight(int position) const { return fresh().heights_[std::size_t(position)]; }

    // The board's whole width, its margins included.
    void setBoardWidth(double width);
    double boardWidth() const { return boardWidth_; }

    const std::optional<ListRow>& focusedCard() const { return focused_; }
    void setFocusedCard(std::optional<ListRow> card);

    // The note a click on the card at `position` offers to pin: today's note on its card.
    std::optional<NotePath> pinnedFor(int position) const;
    bool isSelected(const NotePath& note) const;

    // A plain click: that note alone, and the focus with it.
    void chooseCard(const NotePath& note, const std::optional<NotePath>& pinned);
    // A Ctrl- or Shift-click: the note in or out of the selection; the focus stays.
    void toggleCard(const NotePath& note, const std::optional<NotePath>& pinned);
    // A double click or Return: the note alone, opened in the list layout.
    void openCard(const NotePath& note, const std::optional<NotePath>& pinned);
    void openToday(const QDateTime& now);
    // A click between or below the cards: no notes, the same folder.
    void clearSelection();
    // Return on the focused card; false when no card has the focus.
    bool pressReturn(const QDateTime& now);
    // Space on the focused card: chosen as by a click, or toggled as by a Ctrl-click.
    // False when no note card has the focus.
    bool pressSpace(bool toggle);
    // The keyboard focus arrives on the board: the focused card stays when it is still
    // there, else the one selected note's card, else the first card. None on an empty board.
    std::optional<int> takeFocus();

    // The frames of the cards that are laid out now; cards further away have none.
    void setFrames(std::unordered_map<NotePath, BoardGrid::Frame> frames);
    const std::unordered_map<NotePath, BoardGrid::Frame>& frames() const { return frames_; }
    // The note cards with a recorded frame, in card order.
    std::vector<std::pair<NotePath, BoardGrid::Frame>> framedCards() const;

    // A marquee drag from `start` to `current`: the notes whose frames overlap it become
    // the selection, replacing what was selected.
    void selectInMarquee(double startX, double startY, double currentX, double currentY);
    void endMarquee();
    const std::optional<BoardGrid::Frame>& marquee() const { return marquee_; }

    // An arrow key: the position the focus moved to, none when the key is not ours.
    std::optional<int> moveFocus(BoardMove move);
    // When the board comes on screen: the one selected note's position, now focused.
    std::optional<int> revealSelection();

    // Dragging a selected card takes every selected note along, in path order; any
    // other card goes alone.
    std::vector<ProjectItem> dragItems(const NotePath& grabbed) const;
    // The notes a context menu on the card acts on.
    std::vector<NotePath> menuNotes(const NotePath& card) const;
    std::optional<QString> cardPlace(const NotePath& note) const;

signals:
    // The cards or their columns changed: lay out again.
    void cardsChanged();
    // Only the selection, the focus or the marquee changed: paint again.
    void lookChanged();

private:
    // The model with its columns dealt out for the listing at hand.
    const NoteBoardModel& fresh() const;
    void rebuildCards();
    void rebuildColumns();
    double estimatedHeight(const BoardCard& card) const;

    ShownNotes& shown_;
    NoteActions& actions_;
    TextSize size_;
    // Each card's estimated height, for the grid and text size at hand.
    std::vector<double> heights_;
    double boardWidth_ = 0;
    BoardGrid grid_;
    BoardColumns columns_;
    std::optional<ListRow> focused_;
    std::unordered_map<NotePath, BoardGrid::Frame> frames_;
    std::optional<BoardGrid::Frame> marquee_;
    // A listing made anew only marks the columns stale: they are dealt out when next
    // read, so a board nobody looks at (the window in its list layout) costs nothing
    // when the sort or the folder changes.
    bool stale_ = false;
    // Moved or edited cards keep their heights and only the columns wait to be dealt out
    // again, when next read: a hidden board pays for a new sort only once it is shown.
    bool undealt_ = false;
    bool reordered_ = false;  // from a new order of the rows, or rows coming in, until the listing tells of it
};

}  // namespace pennwick
