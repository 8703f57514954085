/*
 * Searches the note in a text view, marks the matches on screen, steps through them and replaces
 * them. A new query, or an edit while the bar is visible, drops the results and starts over in
 * refresh(), which searches a first part at once and leaves the rest to a single-shot timer.
 * Stepping and replacing finish the search first, because they need the whole list; the count
 * waits for it, and the marks can do without it. Matches are kept as ranges in the searched text
 * and used unchanged as cursor positions in the view, so they hold only until the next edit.
 */
#include "app/views/note-editor/FindBar.h"

#include "app/models/note-document/LineEnds.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-editor/TextFinder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace pennwick {

namespace {

// How much of the note is searched at once: a short note all at once, a long one over
// several turns of the event loop, each well under a frame. The rest waits a frame, so
// that the bar and the match found are drawn first.
constexpr qsizetype searchedAtOnce = 64 * 1024;
constexpr int restAfterMs = 16;

// Start and length are the same whichever way the user dragged. Without a selection the length is
// 0 and the location is the cursor's.
text::TextRange selectionOf(const QTextEdit& view)
{
    const QTextCursor cursor = view.textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// The view may be null, here and later, so each use of it is guarded. The widgets and the timer
// are children of the bar and go with it.
FindBar::FindBar(NoteTextView* view, QWidget* parent) : QWidget(parent), view_(view)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    findField_ = new QLineEdit(this);
    findField_->setPlaceholderText(tr("Find"));
    findField_->setAccessibleName(tr("Find"));
    findField_->setClearButtonEnabled(true);
    replaceField_ = new QLineEdit(this);
    replaceField_->setPlaceholderText(tr("Replace"));
    replaceField_->setAccessibleName(tr("Replace With"));
    count_ = new QLabel(this);
    count_->setTextFormat(Qt::PlainText);
    count_->setForegroundRole(QPalette::PlaceholderText);
    // Keeps room for "No matches", so that the find field does not change its width each time a
    // shorter count comes or goes.
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance(tr("No matches")) + 8);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    previous_ = arrowButton(Qt::LeftArrow, tr("Previous match"), this);
    next_ = arrowButton(Qt::RightArrow, tr("Next match"), this);
    done_ = new QPushButton(tr("Done"), this);
    replaceOne_ = new QPushButton(tr("Replace"), this);
    replaceEvery_ = new QPushButton(tr("All"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 6, 12, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(findField_, 0, 0);
    grid->addWidget(count_, 0, 1);
    auto* steps = new QHBoxLayout;
    steps->setSpacing(0);
    steps->addWidget(previous_);
    steps->addWidget(next_);
    grid->addLayout(steps, 0, 2);
    grid->addWidget(done_, 0, 3);
    replaceRow_ = new QWidget(this);
    auto* replaceLine = new QHBoxLayout(replaceRow_);
    replaceLine->setContentsMargins(0, 0, 0, 0);
    replaceLine->setSpacing(6);
    replaceLine->addWidget(replaceField_, 1);
    replaceLine->addWidget(replaceOne_);
    replaceLine->addWidget(replaceEvery_);
    grid->addWidget(replaceRow_, 1, 0, 1, 4);
    grid->setColumnStretch(0, 1);
    replaceRow_->hide();
    hide();
    scanning_ = new QTimer(this);
    scanning_->setSingleShot(true);
    connect(scanning_, &QTimer::timeout, this, [this] {
        // Only the first wait is the 16 ms set by refresh(). From here on the parts follow with no
        // delay, each in its own turn of the event loop, so typing and drawing get in between.
        scanning_->setInterval(0);
        scanSome(searchedAtOnce);
        // Marks and count are brought up to date once, when the last part is done, and not after
        // every part.
        if (!searching()) {
            highlight();
            updateCount();
        }
    });

    connect(findField_, &QLineEdit::textChanged, this, [this] {
        refresh();
        // Finds as the user types, from where the selection starts, before the rest of a
        // long note has been searched.
        if (view_ && view_->noteDocument())
            goTo(TextFinder::firstFrom(searched(), query(), selectionOf(*view_).location));
    });
    connect(findField_, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(replaceField_, &QLineEdit::returnPressed, this, &FindBar::replace);
    connect(previous_, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(next_, &QToolButton::clicked, this, &FindBar::findNext);
    connect(done_, &QPushButton::clicked, this, &FindBar::close);
    connect(replaceOne_, &QPushButton::clicked, this, &FindBar::replace);
    connect(replaceEvery_, &QPushButton::clicked, this, &FindBar::replaceAll);
    // The filter sees keys before the fields do, which lets it take Escape and Shift+Return away
    // from them.
    findField_->installEventFilter(this);
    replaceField_->installEventFilter(this);
    if (view) {
        // Moving the selection onto or off a match changes the "n of m" text, though the matches
        // stay the same.
        connect(view, &QTextEdit::selectionChanged, this, &FindBar::updateCount);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // While the search is still running the list can be empty although the screen holds
            // matches, so an empty list alone is no reason to skip the marks.
            if (isVisible() && (searching() || !matches_.empty()))
                highlight();
        });
        // A hidden bar does no searching, so edits made without it cost nothing.
        connect(view, &NoteTextView::noteChanged, this, [this] {
            if (isVisible())
                refresh();
        });
    }
    updateCount();
}

QString FindBar::query() const { return findField_->text(); }
void FindBar::setQuery(const QString& query) { findField_->setText(query); }
void FindBar::setReplacement(const QString& replacement) { replaceField_->setText(replacement); }
bool FindBar::showsReplace() const { return isVisible() && replaceRow_->isVisible(); }

void FindBar::perform(FindAction action)
{
    switch (action) {
    case FindAction::show:
        return showBar(false);
    case FindAction::showReplace:
        return showBar(true);
    case FindAction::next:
        if (query().isEmpty())
            return showBar(false);
        show();
        return findNext();
    case FindAction::previous:
        if (query().isEmpty())
            return showBar(false);
        show();
        return findPrevious();
    }
}

void FindBar::showBar(bool withReplace)
{
    // A selection on one line is what the user wants to find.
    bool found = false;
    if (view_) {
        const QString selected = view_->textCursor().selectedText();
        // selectedText() gives a paragraph break as U+2029, which is how a selection over several
        // lines is told apart. Text equal to the query is left out because setting it again would
        // not emit textChanged, and nothing would be searched; refresh() below covers that case.
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) && selected != query()) {
            findField_->setText(selected);  // which finds it
            found = true;
        }
    }
    // A replace row that is already open stays open when only Find is asked for.
    replaceRow_->setVisible(withReplace || replaceRow_->isVisible());
    show();
    if (!found)
        refresh();
    findField_->setFocus(Qt::ShortcutFocusReason);
    findField_->selectAll();
}

// Drops the results along with the bar, takes the marks off the text and gives the view the focus
// back. A timeout still due afterwards finds no scan_, and scanSome returns at once.
void FindBar::close()
{
    hide();
    matches_.clear();
    scan_.reset();
    withBreaks_.clear();
    if (view_) {
        view_->setExtraSelections({});
        view_->setFocus(Qt::OtherFocusReason);
    }
    replaceRow_->hide();
}

// Starts from nothing each time, because an edit can shift every range behind it. Without a note
// the lists stay empty, and the marks and the count are cleared.
void FindBar::refresh()
{
    matches_.clear();
    scan_.reset();
    withBreaks_.clear();
    if (const NoteDocument* note = view_ ? view_->noteDocument() : nullptr) {
        // Refreshed on every edit: a query without a break finds the same in the note's
        // own text, whose breaks are U+2029, as in a copy with "\n".
        const QString q = query();
        queryHasBreaks_ = q.contains(u'\n') || q.contains(QChar(LineEnds::blockBreak));
        // Ranges found in this copy are used as positions in the view too, so a break has to take
        // one unit in both.
        if (queryHasBreaks_)
            withBreaks_ = note->text();
        scan_.emplace(q);
        // Set before scanSome, which starts the timer if text is left. For a note of 200,000
        // units, 65,536 are searched now, the next 65,536 after 16 ms, and the remaining 68,928 in
        // two more turns without a wait.
        scanning_->setInterval(restAfterMs);
        scanSome(searchedAtOnce);
    }
    highlight();
    updateCount();
}

// The view returned points into withBreaks_ or the note's own text, so use it at once and do not
// keep it across an edit or a refresh.
QStringView FindBar::searched() const
{
    if (queryHasBreaks_)
        return withBreaks_;
    const NoteDocument* note = view_ ? view_->noteDocument() : nullptr;
    return note ? note->textInBlocks() : QStringView();
}

void FindBar::scanSome(qsizetype units)
{
    // Makes a late timeout harmless: with no search under way, or one that is done, nothing is
    // read and the timer is not started again.
    if (!scan_ || scan_->done())
        return;
    // The note's text is read again each time: every edit starts the search over.
    if (!scan_->step(searched(), units, matches_))
        scanning_->start();
}

void FindBar::finishScan()
{
    // Ends a search in one go by allowing it the length of the whole text. The timer is stopped
    // first, as no later part is left for it.
    if (searching()) {
        scanning_->stop();
        scanSome(searched().size());
    }
}

const std::vector<text::TextRange>& FindBar::matches()
{
    finishScan();
    return matches_;
}

std::vector<text::TextRange> FindBar::matchesOnScreen(qsizetype top, qsizetype bottom) const
{
    if (!searching()) {
        // Relies on matches_ being in order of position. Comparing ends keeps a match that begins
        // above the screen and reaches into it: with top at 100, a match from 95 to 105 is kept
        // and one from 80 to 90 is passed over.
        const auto first = std::lower_bound(matches_.begin(), matches_.end(), top,
                                            [](const text::TextRange& m, qsizetype at) { return m.end() < at; });
        std::vector<text::TextRange> shown;
        for (auto m = first; m != matches_.end() && m->location <= bottom; ++m)
            shown.push_back(*m);
        return shown;
    }
    // The search has not reached them yet: the lines on screen are searched on their own.
    const QStringView text = searched();
    const qsizetype from = std::clamp<qsizetype>(top, 0, text.size());
    // Reaches past the bottom by the query's length, so a match that begins on the last line is
    // found whole: bottom 1500 with a query of 5 units searches up to 1505. Clamping to at least
    // `from` keeps the slice's length from going negative.
    const qsizetype to = std::clamp<qsizetype>(bottom + query().size(), from, text.size());
    std::vector<text::TextRange> shown = TextFinder::matches(text.sliced(from, to - from), query());
    // Found ranges count from the start of the slice, so one at 20 in a slice from 1000 is really
    // at 1020.
    for (text::TextRange& m : shown)
        m.location += from;
    return shown;
}

void FindBar::highlight()
{
    if (!view_)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat format;
    format.setBackground(QColor(255, 214, 10, 110));
    // Only the matches on screen are marked, again as the view scrolls: the text view lays
    // out every paragraph that holds a mark, which in a long note would be all of them.
    const QRect area = view_->viewport()->rect();
    // Widened from the visible corners to whole paragraphs, so a long paragraph that is only
    // partly on screen is marked from its start to its end.
    const qsizetype top = view_->cursorForPosition(area.topLeft()).block().position();
    const QTextBlock last = view_->cursorForPosition(area.bottomRight()).block();
    const qsizetype bottom = last.position() + last.length();
    for (const text::TextRange& m : matchesOnScreen(top, bottom)) {
        QTextCursor cursor(view_->document());
        cursor.setPosition(int(m.location));
        cursor.setPosition(int(m.end()), QTextCursor::KeepAnchor);
        marks.append({cursor, format});
    }
    // Replaces the earlier marks as a set, so an empty list takes them all away.
    view_->setExtraSelections(marks);
}

void FindBar::goTo(std::optional<text::TextRange> match)
{
    if (!view_)
        return;
    // With nothing found the user's selection and scroll position stay as they are.
    if (!match) {
        updateCount();
        return;
    }
    view_->select(*match);
    view_->ensureCursorVisible();
    updateCount();
}

void FindBar::findNext()
{
    // Stepping needs the complete list: with only a part of it, a match further down would be
    // missed.
    finishScan();
    if (view_)
        goTo(TextFinder::next(matches_, selectionOf(*view_)));
}

void FindBar::findPrevious()
{
    finishScan();
    if (view_)
        goTo(TextFinder::previous(matches_, selectionOf(*view_)));
}

void FindBar::replace()
{
    if (!view_ || view_->isReadOnly())
        return;
    finishScan();
    const text::TextRange selection = selectionOf(*view_);
    // Replaces only when the selection is exactly a match; otherwise the call just moves on to
    // one. The first press may therefore only select, and the next one replaces what the user has
    // seen.
    if (TextFinder::indexOf(matches_, selection)) {
        const QString with = replaceField_->text();
        QString found = view_->noteDocument()->textInBlocks().mid(selection.location, selection.length).toString();
        // The replaced text is handed over with "\n" for its breaks, whereas the view's text has
        // U+2029.
        found.replace(LineEnds::blockBreak, u'\n');
        // The cursor goes behind the new text with nothing selected: replacing 3 units at 10 with
        // 5 puts it at 15. The search then goes on from there and not from inside the replacement.
        view_->applyChange({selection, with, {selection.location + with.size(), 0}}, tr("Replace"), found);
    }
    findNext();
}

void FindBar::replaceAll()
{
    if (!view_ || view_->isReadOnly() || !view_->noteDocument())
        return;
    finishScan();
    // The matches were found in searched() but are applied to text(), which works because a break
    // is one unit in either form.
    const QString all = view_->noteDocument()->text();
    // All replacements go into one change over one range, so the ranges in matches_ need no
    // shifting as the text grows or shrinks. Without a result the note is left untouched.
    if (const auto r = TextFinder::replaceAll(all, matches_, replaceField_->text()))
        view_->applyChange({r->range, r->text, {r->range.location + r->text.size(), 0}}, tr("Replace All"),
                           QStringView(all).mid(r->range.location, r->range.length));
}

QString FindBar::countText() const { return count_->text(); }

void FindBar::updateCount()
{
    // The count waits for the whole note; stepping already goes to the match found.
    if (searching()) {
        count_->clear();
        return;
    }
    // Reached only when the search is over. Until then the buttons keep the state they had, so
    // they do not flicker while the user types.
    const bool any = !matches_.empty();
    previous_->setEnabled(any);
    next_->setEnabled(any);
    const bool writable = view_ && !view_->isReadOnly();
    replaceOne_->setEnabled(any && writable);
    replaceEvery_->setEnabled(any && writable);
    if (query().isEmpty()) {
        count_->clear();
        return;
    }
    if (!any) {
        count_->setText(tr("No matches"));
        return;
    }
    const auto current = view_ ? TextFinder::indexOf(matches_, selectionOf(*view_)) : std::nullopt;
    // The index counts from 0, so index 2 among 7 matches reads "3 of 7". When the selection is
    // not exactly a match, only the total is shown.
    count_->setText(current ? tr("%1 of %2").arg(*current + 1).arg(matches_.size())
                            : (matches_.size() == 1 ? tr("1 match") : tr("%1 matches").arg(matches_.size())));
}

void FindBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A hairline between the bar and the note's text.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // Row height() - 1 is the bar's last; one lower would fall outside the widget and not be
    // drawn.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// Returning true keeps a key from the field; everything not handled here goes on to it as usual.
bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Has to be caught here, because the field emits returnPressed with Shift held as well,
        // and that goes to the next match instead of the previous one.
        if (watched == findField_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            findPrevious();
            return true;
        }
        if (key->matches(QKeySequence::FindNext)) {
            findNext();
            return true;
        }
        if (key->matches(QKeySequence::FindPrevious)) {
            findPrevious();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pennwick

#include "moc_FindBar.cpp"
