#include "app/shell/KeyboardPaths.h"

#include "app/models/application/AppModel.h"
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/note-editor/NoteEditor.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/shell/Notebook.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

namespace pennwick {

namespace {

bool holds(const QWidget* container, const QWidget* widget)
{
    return container && widget && (container == widget || container->isAncestorOf(widget));
}

}  // namespace

KeyboardPaths::KeyboardPaths(AppModel& model, Notebook& notebook) : QObject(&notebook), model_(model), notebook_(notebook)
{
    notebook_.searchField()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    // After the panes have followed the change.
    connect(&model_.library(), &Library::layoutChanged, this,
            [this] { QTimer::singleShot(0, this, &KeyboardPaths::layoutChanged); });
    connect(&model_.openNote(), &OpenNote::stateChanged, this, &KeyboardPaths::openNoteChanged);
    connect(&model_.openNote(), &OpenNote::modeChanged, this, &KeyboardPaths::openNoteChanged);
    connect(&model_.board().shown(), &ShownNotes::listingChanged, this, &KeyboardPaths::tellHits);
    connect(&model_.search(), &Search::stateChanged, this, &KeyboardPaths::tellHits);
}

void KeyboardPaths::followBoard(QWidget* pane)
{
    if (auto* cards = qobject_cast<NoteBoard*>(pane))
        connect(cards, &NoteBoard::cardOpened, this, &KeyboardPaths::focusTextOnceOpen);
}

NoteList* KeyboardPaths::list() const { return qobject_cast<NoteList*>(notebook_.noteListPane()); }
NoteDetail* KeyboardPaths::detail() const { return qobject_cast<NoteDetail*>(notebook_.detailPane()); }
NoteBoard* KeyboardPaths::board() const { return qobject_cast<NoteBoard*>(notebook_.boardPane()); }

void KeyboardPaths::focusTextOnceOpen(const NotePath& note)
{
    awaited_ = note;
    awaitedInsists_ = true;
    openNoteChanged();
}

void KeyboardPaths::focusMoved(QWidget* now)
{
    if (now && notebook_.isAncestorOf(now))
        focusInDetail_ = holds(detail(), now);
}

void KeyboardPaths::openNoteChanged()
{
    const OpenNote::State& state = model_.openNote().state();
    const std::optional<NotePath> path = state.kind() == OpenNote::State::Kind::none
                                             ? std::nullopt
                                             : std::optional<NotePath>(state.path());
    // A note that takes the place of the one being read or written in, as a followed link
    // does: the focus goes on into it rather than being lost with the old note's view.
    // The old note may close first: the last note shown is the one compared.
    if (path && path != shownNote_ && focusInDetail_ && !awaited_) {
        awaited_ = path;
        awaitedInsists_ = false;
    }
    if (path)
        shownNote_ = path;
    // The note closed under the keyboard (moved away, trashed from the menu): the list,
    // where the row that took its place is the current one, has the keys.
    if (!path && focusInDetail_)
        QTimer::singleShot(0, this, [this] {
            NoteList* rows = list();
            if (!awaited_ && rows && rows->isVisible() && focusIsLost())
                rows->setFocus(Qt::OtherFocusReason);
        });
    // The detail pane makes the note's view as it hears of the same change.
    QTimer::singleShot(0, this, &KeyboardPaths::tryFocusText);
}

void KeyboardPaths::tryFocusText()
{
    NoteDetail* pane = detail();
    if (!awaited_ || !pane)
        return;
    if (!model_.library().selection().notes.contains(*awaited_)) {
        // The user went elsewhere meanwhile.
        awaited_.reset();
        return;
    }
    if (!model_.openNote().state().isOpen(*awaited_) || !pane->isVisible())
        return;
    QWidget* target = nullptr;
    if (NoteEditor* editor = pane->editor())
        target = editor->textView();
    else
        target = pane->reader();
    if (!target)
        return;
    awaited_.reset();
    // The note's own view may have placed the focus already (a new note's title).
    if (awaitedInsists_ || focusIsLost())
        target->setFocus(Qt::OtherFocusReason);
}

// Nowhere, outside the window, or on a control of the toolbar the window's focus chain
// happened to reach when the focused view went away.
bool KeyboardPaths::focusIsLost() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != notebook_.window())
        return true;
    return holds(notebook_.toolbar(), focus) && focus != notebook_.searchField();
}

void KeyboardPaths::layoutChanged()
{
    if (awaited_ || !notebook_.isVisible())
        return;
    // A choice made in the sidebar or the search field stays there.
    QWidget* focus = QApplication::focusWidget();
    if (holds(notebook_.sidebarPane(), focus) || focus == notebook_.searchField())
        return;
    QWidget* notes = model_.library().layout() == NotesLayout::board ? notebook_.boardPane() : notebook_.noteListPane();
    if (notes && notes->isVisible())
        notes->setFocus(Qt::OtherFocusReason);
}

bool KeyboardPaths::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == notebook_.searchField() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Down)
            return enterHits();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return openFirstHit();
    }
    return false;
}

bool KeyboardPaths::enterHits()
{
    if (model_.library().layout() == NotesLayout::board) {
        NoteBoard* cards = board();
        if (!cards || cards->model().cards().empty())
            return false;
        cards->focusCard(0);
        return true;
    }
    NoteList* rows = list();
    return rows && rows->chooseFirstNote();
}

bool KeyboardPaths::openFirstHit()
{
    NoteBoard* cards = board();
    if (!cards || !model_.search().state().query.isActive())
        return false;
    const ListedNotes& hits = cards->model().shown().listing().notes;
    if (hits.empty())
        return false;
    const NotePath first = hits.front().path;
    model_.library().selectNote(first);
    focusTextOnceOpen(first);
    return true;
}

QString KeyboardPaths::hitsText(std::size_t count)
{
    if (count == 0)
        return tr("No notes found");
    if (count == 1)
        return tr("1 note found");
    return tr("%1 notes found").arg(count);
}

void KeyboardPaths::tellHits()
{
    const ProjectSearch& search = model_.search().state();
    NoteBoard* cards = board();
    // The count is told once the hits' rows are all in, not for each batch of them.
    if (!cards || !search.query.isActive() || search.isWaiting() || cards->model().shown().rowsToCome()) {
        if (!search.query.isActive() && told_) {
            told_.reset();
            notebook_.searchField()->setAccessibleDescription(QString());
        }
        return;
    }
    const std::size_t count = cards->model().shown().listing().notes.size();
    auto now = std::make_pair(search.query.words(), count);
    if (told_ == now)
        return;
    told_ = std::move(now);
    // A changed description is what the accessibility bridge passes on to screen readers.
    notebook_.searchField()->setAccessibleDescription(hitsText(count));
}

}  // namespace pennwick

#include "moc_KeyboardPaths.cpp"
