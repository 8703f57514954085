/*
 * Presents the note board to assistive technology as a group with one button per card, although
 * the cards have no objects of their own. BoardAccessible makes a card's element when it is first
 * asked for and keeps its handle by row id, so the same card answers with the same element after
 * moving. The element holds just the id and looks up its position in the model at each question.
 * After the set of cards changes, cardsChanged drops the elements of missing cards and then calls
 * lookChanged, which compares selection and focus with what was last told and sends the
 * differences.
 */
#include "app/views/browsing-views/BoardAccessible.h"

#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteCard.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteLooks.h"
#include "app/models/browsing/TodayTexts.h"
#include "core/text/Text.h"

#include <QAccessibleActionInterface>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace pennwick {

namespace {

// One card; it finds its place on the board again at each question, since the cards
// move as notes come and go.
class CardAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(NoteBoard* board, ListRow id) : board_(board), id_(std::move(id)) {}

    // False once the board is destroyed or the card has left the model, even while a client still
    // holds this element.
    bool isValid() const override { return board_ && position().has_value(); }
    // A card has no QObject behind it, which is why its element is registered by hand in
    // cardInterface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override
    {
        const std::optional<BoardCard> shown = card();
        if (!shown)
            return {};
        // A card without an entry stands for no note; it gets the start text as its name and no
        // description.
        if (kind == QAccessible::Name)
            return shown->entry ? text::shownName(shown->entry->path.title()) : TodayTexts::start();
        if (kind != QAccessible::Description || !shown->entry)
            return {};
        // What the card shows besides its title, in its order.
        const NoteEntry& entry = *shown->entry;
        QStringList parts;
        if (shown->isToday)
            parts << TodayTexts::markDescription();
        if (entry.color != NoteColor::none)
            parts << NoteColorLooks::label(entry.color);
        if (const std::optional<QString> excerpt = NoteCard::excerpt(entry))
            parts << excerpt->simplified();
        // The date text depends on the current moment, taken from the model's clock. A time that
        // cannot be converted falls back to second zero instead of failing.
        parts << NoteTexts::dateText(entry, Instant::fromDateTime(board_->model().shown().now()).value_or(Instant::fromSeconds(0)));
        if (const std::optional<QString> place = board_->model().cardPlace(entry.path))
            parts << *place;
        return parts.join(QStringLiteral(", "));
    }

    QRect rect() const override
    {
        const std::optional<int> at = position();
        if (!at)
            return {};
        // From board coordinates to the viewport's, which takes in scrolling, and from there to
        // the screen coordinates that accessibility clients expect.
        const QRectF inBoard = board_->cardRect(*at);
        const QPoint topLeft = board_->viewport()->mapToGlobal(board_->viewportPoint(inBoard.topLeft()));
        return QRect(topLeft, inBoard.size().toSize());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const std::optional<BoardCard> shown = card();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        // The model remembers its focused card even while the keyboard is elsewhere, so the
        // board's own focus has to be asked as well.
        state.focused = board_->hasFocus() && board_->model().focusedCard() == id_;
        if (shown->entry) {
            state.selectable = true;
            state.selected = board_->model().isSelected(shown->entry->path);
        }
        const QRect visible(board_->viewport()->mapToGlobal(QPoint(0, 0)), board_->viewport()->size());
        // A card scrolled out of the viewport still exists and can be pressed; it is just reported
        // as offscreen.
        state.offscreen = !board_->isVisible() || !visible.intersects(rect());
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action part lies at another address than
        // this object, and the caller reads the returned pointer as that part.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Return")};
        return {};
    }
    void doAction(const QString& name) override
    {
        // The card may have gone between the client's request and this call; the action then does
        // nothing.
        const std::optional<int> at = position();
        if (!at)
            return;
        if (name == pressAction())
            board_->openCard(*at);
        else if (name == setFocusAction())
            board_->focusCard(*at);
    }

private:
    std::optional<int> position() const { return board_ ? board_->model().positionOf(id_) : std::nullopt; }
    std::optional<BoardCard> card() const
    {
        const std::optional<int> at = position();
        // Returns a copy, so the answer stays whole if the model rebuilds its cards.
        return at ? std::optional(board_->model().cards()[std::size_t(*at)]) : std::nullopt;
    }

    // Becomes null when the board is destroyed, so a late question gets an empty answer instead of
    // reaching a dead widget.
    QPointer<NoteBoard> board_;
    ListRow id_;
};

QAccessibleInterface* boardFactory(const QString&, QObject* object)
{
    if (auto* board = qobject_cast<NoteBoard*>(object))
        return new BoardAccessible(board);
    // Null tells Qt that this factory does not know the object, so that others are tried.
    return nullptr;
}

}  // namespace

BoardAccessible::BoardAccessible(NoteBoard* board) : QAccessibleWidget(board, QAccessible::Grouping) {}

BoardAccessible::~BoardAccessible()
{
    // The handles were registered with Qt's accessibility cache, which would otherwise keep
    // elements of a board that is gone.
    for (const auto& [id, handle] : cards_)
        QAccessible::deleteAccessibleInterface(handle);
}

void BoardAccessible::install()
{
    // A static local runs its initialiser once, so repeated calls do not add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    (void)installed;
}

NoteBoard* BoardAccessible::board() const { return static_cast<NoteBoard*>(widget()); }

QAccessibleInterface* BoardAccessible::cardInterface(const ListRow& id) const
{
    const auto found = cards_.find(id);
    if (found != cards_.end())
        return QAccessible::accessibleInterface(found->second);
    auto* made = new CardAccessible(board(), id);
    cards_.emplace(id, QAccessible::registerAccessibleInterface(made));
    // Registering gives the element to Qt's cache, and what is kept here is its handle. The
    // element must therefore be removed through deleteAccessibleInterface, not deleted directly.
    return made;
}

int BoardAccessible::childCount() const { return int(board()->model().cards().size()); }

QAccessibleInterface* BoardAccessible::child(int index) const
{
    const auto& cards = board()->model().cards();
    if (index < 0 || std::size_t(index) >= cards.size())
        return nullptr;
    return cardInterface(cards[std::size_t(index)].id());
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Searches the elements already made, as a child not among them was not handed out here. One
    // whose card has left the model gives -1.
    for (const auto& [id, handle] : cards_)
        if (QAccessible::accessibleInterface(handle) == child)
            return board()->model().positionOf(id).value_or(-1);
    return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const
{
    const QPoint local = board()->viewport()->mapFromGlobal(QPoint(x, y));
    const std::optional<int> at = board()->cardAtViewportPoint(local);
    return at ? child(*at) : nullptr;
}

QAccessibleInterface* BoardAccessible::focusChild() const
{
    const std::optional<ListRow>& focused = board()->model().focusedCard();
    // The focused id may name a card no longer on the board; returning an element for it would
    // hand out an invalid one.
    if (!board()->hasFocus() || !focused || !board()->model().positionOf(*focused))
        return nullptr;
    return cardInterface(*focused);
}

void BoardAccessible::cardsChanged()
{
    std::erase_if(cards_, [this](const auto& card) {
        if (board()->model().positionOf(card.first))
            return false;
        // Deleted before the entry goes, since the map holds the sole handle kept here.
        QAccessible::deleteAccessibleInterface(card.second);
        return true;
    });
    // With nothing remembered, the lookChanged below records each element's selection without
    // announcing it, so a reorder does not set off a burst of selection events.
    selectedBefore_.clear();
    QAccessibleEvent reordered(board(), QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
    lookChanged();
}

void BoardAccessible::lookChanged()
{
    // The board as a whole tells that its selection moved, whichever cards were asked for.
    // The selected notes are looked up by their cards, in the cards' order: going over every
    // card instead cost each slice of a large project a pass over all of them.
    std::vector<std::pair<int, ListRow>> shown;
    for (const NotePath& note : board()->model().shown().library().selection().notes) {
        const ListRow id = ListRow::note(note);
        if (const std::optional<int> at = board()->model().positionOf(id))
            shown.emplace_back(*at, id);
    }
    // The selected notes come from an unordered set. Sorting by position makes equal selections
    // compare equal, so no event is sent for a mere difference in order.
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ListRow> selected;
    selected.reserve(shown.size());
    for (auto& [at, id] : shown)
        selected.push_back(std::move(id));
    if (selected != selection_) {
        // Remembered even while the board is hidden, so showing it later does not announce an old
        // change.
        selection_ = std::move(selected);
        if (board()->isVisible()) {
            QAccessibleEvent event(board(), QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Only the elements someone asked for can have listeners.
    for (const auto& [id, handle] : cards_) {
        const std::optional<int> at = board()->model().positionOf(id);
        if (!at)
            continue;
        const BoardCard& card = board()->model().cards()[std::size_t(*at)];
        const bool selected = card.entry && board()->model().isSelected(card.entry->path);
        const auto before = selectedBefore_.find(id);
        if (before != selectedBefore_.end() && before->second == selected)
            continue;
        // The first look at an element sets its starting point; an event is sent from the second
        // look on, when the value differs.
        const bool known = before != selectedBefore_.end();
        selectedBefore_[id] = selected;
        if (!known)
            continue;
        QAccessible::State changed;
        // Marks which state changed, not its new value: the bit is set for a deselection too, and
        // the client asks state() for the rest.
        changed.selected = true;
        QAccessibleStateChangeEvent event(QAccessible::accessibleInterface(handle), changed);
        QAccessible::updateAccessibility(&event);
        // The desktop's bridge passes a selected state on from a selection event only, as
        // a list view's rows send it.
        QAccessibleEvent selection(QAccessible::accessibleInterface(handle),
                                   selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&selection);
    }
    const std::optional<ListRow>& focused = board()->model().focusedCard();
    if (focused == focusedBefore_)
        return;
    focusedBefore_ = focused;
    if (board()->hasFocus() && focused && board()->model().positionOf(*focused)) {
        // Makes the element if nobody has asked for it yet, since the event needs one to point at.
        QAccessibleEvent event(cardInterface(*focused), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace pennwick
