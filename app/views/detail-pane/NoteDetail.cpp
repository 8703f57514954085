/*
 * Keeps the pane in step with the models: changes of the note's state, mode or project lead to
 * rebuild(), which shows either a message or the note page. The page is made once and kept, while
 * the title, editor and reader on it are remade only when the path, document, mode or access calls
 * for it; the shown path, document and mode record what they were built for. Editor requests run
 * beside this: stepRequest() takes one step at a time, and a step that moves the focus or switches
 * the mode leads back to it through the signals that follow.
 */
#include "app/views/detail-pane/NoteDetail.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/NoteLooks.h"
#include "app/views/detail-pane/MessageView.h"
#include "app/views/detail-pane/PaneMessages.h"
#include "app/views/detail-pane/SaveNoticeView.h"
#include "app/views/note-view/PictureDecoder.h"
#include "app/models/note-document/OpenNote.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/AccessibleRoles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace pennwick {

namespace {

constexpr int textGap = 8;

// A widget counts as holding itself, so the focus is found on a view as well as on its children.
// Null on either side gives false.
bool holds(const QWidget* container, const QWidget* widget)
{
    return container && widget && (container == widget || container->isAncestorOf(widget));
}

// A view that holds the focus hands it on while it is destroyed, and the pane hears of
// that: by then the pane's pointer must no longer lead to the half-destroyed view.
template <typename View>
void letGo(QPointer<View>& view)
{
    // QPointer clears itself too, but only after the derived view's destructor has run, which is
    // too late here. Deleting null does nothing, so a view that was never made can be let go as
    // well.
    View* going = view.data();
    view.clear();
    delete going;
}

// Puts the widgets of `part` that Tab reaches right after `anchor` in the window's Tab
// order, keeping their own order; gives the last of them (`anchor` when there is none).
QWidget* placeAfter(QWidget* anchor, QWidget* part)
{
    if (!part)
        return anchor;
    // Collected before any order is set, because setTabOrder() relinks the very chain that the
    // loop below walks.
    std::vector<QWidget*> reached;
    if (part->focusPolicy() & Qt::TabFocus)
        reached.push_back(part);
    // The focus chain is a ring through the whole window: the walk ends when it is back at `part`,
    // and widgets outside `part` are passed over.
    for (QWidget* w = part->nextInFocusChain(); w && w != part; w = w->nextInFocusChain())
        if (part->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            reached.push_back(w);
    for (QWidget* w : reached) {
        // Each widget placed becomes the anchor of the next: with anchor T and reached widgets a
        // and b, the order becomes T, a, b and b is returned. Without an anchor the first widget
        // stays where it is and the rest follow it.
        if (anchor)
            QWidget::setTabOrder(anchor, w);
        anchor = w;
    }
    return anchor;
}

}  // namespace

// The link gets a function instead of an editor because editors are replaced per note and mode;
// the function gives the current one, or null while there is none.
NoteDetail::NoteDetail(NotePaneSource& source, DetailViews views, QWidget* parent)
    : QWidget(parent), source_(source), views_(std::move(views)), looks_(source.looks()),
      link_([this] { return editor_.data(); })
{
    message_ = new MessageView(this);
    stack_ = new QStackedLayout(this);
    stack_->addWidget(message_);

    connect(&source_.openNote(), &OpenNote::stateChanged, this, &NoteDetail::rebuild);
    connect(&source_.openNote(), &OpenNote::modeChanged, this, &NoteDetail::rebuild);
    connect(&source_, &NotePaneSource::changed, this, &NoteDetail::rebuild);
    connect(&source_, &NotePaneSource::projectChanged, this, &NoteDetail::rebuild);
    connect(&source_, &NotePaneSource::colorsChanged, this, &NoteDetail::updateTint);
    connect(&source_, &NotePaneSource::looksChanged, this, &NoteDetail::takeLooks);
    // This signal covers the whole application; focusMoved() picks out the moves that matter to
    // the pane.
    connect(qApp, &QApplication::focusChanged, this, &NoteDetail::focusMoved);
    rebuild();
}

QWidget* NoteDetail::notePage()
{
    // Made when a note is first shown: a window opens on a message, and the page's widgets
    // would only be made, styled and measured for a first picture that does not show them.
    if (notePage_)
        return notePage_;
    notePage_ = new QWidget(this);
    auto* column = new QVBoxLayout(notePage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* divider = new QFrame(notePage_);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // Translucent, so that it reads on every tint, light or dark.
    divider->setForegroundRole(QPalette::PlaceholderText);
    divider->setFixedHeight(1);
    setAccessibleRole(divider, AccessibleRole::separator);
    divider->setObjectName(QStringLiteral("titleDivider"));
    auto* dividerRow = new QHBoxLayout;
    // Room under the line, so that scrolled text is cut off clear of it rather than
    // running right up against it.
    dividerRow->setContentsMargins(24, 0, 24, textGap);
    dividerRow->addWidget(divider);

    badgeRow_ = new QWidget(notePage_);
    auto* badgeLine = new QHBoxLayout(badgeRow_);
    badgeLine->setContentsMargins(24, 8, 24, 8);
    badgeLine->setSpacing(6);
    badgeSymbol_ = new SymbolView(QString(), badgeRow_);
    badgeText_ = new QLabel(badgeRow_);
    badgeText_->setTextFormat(Qt::PlainText);
    badgeText_->setForegroundRole(QPalette::PlaceholderText);
    badgeSymbol_->setColor(badgeText_->palette().color(QPalette::PlaceholderText));
    badgeLine->addStretch(1);
    badgeLine->addWidget(badgeSymbol_);
    badgeLine->addWidget(badgeText_);
    badgeLine->addStretch(1);
    badgeRow_->hide();

    noticeRow_ = new QWidget(notePage_);
    notice_ = new SaveNoticeView(noticeRow_);
    notice_->hide();
    connect(notice_, &SaveNoticeView::chosen, this, &NoteDetail::answerNotice);
    auto* noticeRow = new QHBoxLayout(noticeRow_);
    noticeRow->setContentsMargins(24, 12, 24, 4);
    noticeRow->addWidget(notice_);
    noticeRow_->hide();

    column->addSpacing(0);  // the title goes first (index 0), built per note
    // The three rows are added without stretch. showNote() later inserts the title at index 0 and
    // appends the editor or reader with stretch 1, so the text takes the height that is left.
    column->addLayout(dividerRow);
    column->addWidget(noticeRow_);
    column->addWidget(badgeRow_);
    stack_->addWidget(notePage_);
    return notePage_;
}

NoteDetail::~NoteDetail()
{
    // Must come first: deleting a view that holds the focus makes the application report a focus
    // change, and focusMoved() would then run on a pane that is being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    clearNote();
}

void NoteDetail::takeLooks()
{
    const NoteTextLooks looks = source_.looks();
    if (looks == looks_)
        return;
    looks_ = looks;
    if (title_)
        title_->setTextSize(looks.noteSize);
    if (editor_)
        editor_->update(editorInputs());
    // The page outlives the note and stays behind a message, so its existence is not enough:
    // updateBadge() needs the document of an open note.
    if (notePage_ && source_.openNote().state().kind() == OpenNote::State::Kind::open)
        updateBadge();
}

void NoteDetail::refresh() { rebuild(); }

// Answers from the application's focus widget, so it gives nothing while the focus is in another
// part of the window, in another window or nowhere.
std::optional<NoteFocus> NoteDetail::focus() const
{
    const QWidget* focused = QApplication::focusWidget();
    if (title_ && holds(title_, focused))
        return NoteFocus::title;
    if (editor_ && holds(editor_, focused))
        return NoteFocus::text;
    if (reader_ && holds(reader_, focused))
        return NoteFocus::reading;
    return std::nullopt;
}

void NoteDetail::clearNote()
{
    // The title field commits what was typed as it goes.
    letGo(title_);
    letGo(editor_);
    letGo(reader_);
    // Forgetting what was shown makes the next rebuild() build the views again, even for the same
    // note.
    shownPath_ = NotePath();
    shownDocument_ = nullptr;
    disconnect(noticeWatch_);
    // The rows exist only once notePage() has run.
    if (notePage_) {
        badgeRow_->hide();
        notice_->hide();
        noticeRow_->hide();
    }
}

EditorInputs NoteDetail::editorInputs() const
{
    EditorInputs inputs;
    inputs.looks = looks_;
    inputs.note = shownPath_;
    inputs.targets = source_.wikiTargets();
    // The callbacks keep their own copy of the path, so images and links still belong to this note
    // after shownPath_ has moved on. The guarded pointer covers a source that is gone: adding
    // images then gives false and a link is ignored.
    const NotePath path = shownPath_;
    QPointer<NotePaneSource> source(&source_);
    inputs.addImages = [source, path](std::vector<NewImage> images, NoteTextView::ImagesStored done) {
        return source && source->addImages(std::move(images), path, std::move(done));
    };
    inputs.follow = [source, path](const QUrl& url) {
        return source ? source->followLink(url, path) : LinkOpening::ignored();
    };
    return inputs;
}

void NoteDetail::rebuild()
{
    const OpenNote::State& state = source_.openNote().state();
    // Below this branch the document is used without a check, so forState() has to give a message
    // for each state that has no document.
    if (auto says = PaneMessages::forState(state, source_.selectedNotes(), source_.folderIsTrash())) {
        clearNote();
        message_->show(*says);
        stack_->setCurrentWidget(message_);
        updateTint();
        return;
    }
    notePage();
    const NoteMode mode = source_.openNote().mode();
    // Worked out before showNote() overwrites the shown values. Only a switch within the same
    // document counts, so opening another note in another mode does not pull the focus into the
    // pane.
    const bool modeChanged = mode != shownMode_ && shownDocument_ == state.document();
    const bool editable = state.document()->access() == NoteAccess::editable;
    const bool viewsChange = state.path() != shownPath_ || state.document() != shownDocument_ || mode != shownMode_ ||
                             !title_ || title_->isEditable() != editable;
    if (viewsChange)
        showNote();
    // An editor that was kept still needs the current path and link targets, for instance after a
    // rename.
    if (editor_)
        editor_->update(editorInputs());
    updateBadge();
    updateNotice();
    stack_->setCurrentWidget(notePage_);
    updateTint();

    if (modeChanged) {
        // The focus follows the mode once the new view is in place.
        QTimer::singleShot(0, this, [this, mode] {
            // By the time the timer fires the mode may have changed again, and then the focus is
            // left alone. With the pane as context, the call is dropped if the pane is destroyed
            // first.
            if (source_.openNote().mode() == mode)
                setFocusTo(mode == NoteMode::read ? NoteFocus::reading : NoteFocus::text);
        });
    }
    // A waiting request is taken when it is new and whenever new views could carry it out.
    const std::optional<EditorRequest> request = source_.editorRequest();
    if (request != lastRequest_ || viewsChange) {
        // Remembered before stepping, because a step can change the models and lead back into
        // rebuild(), which must not take the same request for a new one.
        lastRequest_ = request;
        stepRequest();
    }
}

void NoteDetail::showNote()
{
    const OpenNote::State& state = source_.openNote().state();
    NoteDocument* document = state.document();
    const NoteMode mode = source_.openNote().mode();
    auto* column = static_cast<QVBoxLayout*>(notePage_->layout());
    const bool editable = document->access() == NoteAccess::editable;

    // The title depends on path and access, the editor on document and mode. A rename that keeps
    // the document therefore remakes only the title, and the editor stays with its caret and undo.
    if (state.path() != shownPath_ || !title_ || title_->isEditable() != editable) {
        letGo(title_);
        // Both callbacks hold guarded pointers, as the title field can call them late, even while
        // it is being destroyed.
        auto stillOpenAt = [note = QPointer<OpenNote>(&source_.openNote())](const NotePath& path) {
            return note && note->state().isOpen(path);
        };
        auto rename = [source = QPointer<NotePaneSource>(&source_)](const NotePath& note, const QString& name) {
            return source ? source->rename(note, name) : nullptr;
        };
        title_ = new NoteTitleField(state.path(), editable, looks_.noteSize, rename, stillOpenAt, notePage_);
        title_->setContentsMargins(24, 24, 24, 12);
        column->insertWidget(0, title_);
        // The mode is asked for when the title is submitted, since the same title field stays
        // through a change of mode.
        connect(title_, &NoteTitleField::submitted, this, [this] {
            setFocusTo(source_.openNote().mode() == NoteMode::read ? NoteFocus::reading : NoteFocus::text);
        });
    }
    // Set before the editor is made, because editorInputs() reads the path from here.
    shownPath_ = state.path();

    if (document != shownDocument_ || mode != shownMode_ || (!editor_ && !reader_)) {
        letGo(editor_);
        letGo(reader_);
        // A change of mode alone keeps the connection; connecting again would run updateNotice()
        // twice for each change.
        if (document != shownDocument_) {
            disconnect(noticeWatch_);
            noticeWatch_ = connect(document, &NoteDocument::saveProblemChanged, this, &NoteDetail::updateNotice);
        }
        shownDocument_ = document;
        shownMode_ = mode;
        // Without a makeReader function, read mode gets the editor as well.
        if (mode == NoteMode::read && views_.makeReader) {
            reader_ = views_.makeReader(document, notePage_);
            // Lets both Tab and a click reach the reader; placeAfter() skips widgets that do not
            // take Tab.
            reader_->setFocusPolicy(Qt::StrongFocus);
            column->addWidget(reader_, 1);
        } else {
            std::optional<EditorProject> project;
            if (views_.images)
                project = EditorProject{views_.images, pictureDecoder(source_.port())};
            editor_ = new NoteEditor(document, editorInputs(), std::move(project), notePage_);
            column->addWidget(editor_, 1);
        }
    }
    // The title and the text are made anew per note and per mode, each new one last in the
    // window's Tab order; Tab goes through them as they are shown: title, notice, text.
    QWidget* last = placeAfter(title_ ? title_->field() : nullptr, notice_);
    // When the notice has nothing that Tab reaches, `last` is still the title's field, so the text
    // follows the title directly.
    placeAfter(last, editor_ ? static_cast<QWidget*>(editor_.data()) : reader_.data());
}

// Call only while a note is open and its page is made: neither the document nor the badge row is
// checked.
void NoteDetail::updateBadge()
{
    NoteDocument* document = source_.openNote().state().document();
    const auto says = PaneMessages::badge(document->access());
    // The badge goes with the editor only; in the reader it stays hidden whatever the access is.
    const bool showsBadge = says && editor_;
    badgeRow_->setVisible(showsBadge);
    if (showsBadge) {
        badgeSymbol_->setSymbolName(says->symbol);
        badgeText_->setText(says->title);
        const QFont font = RoleFonts::font(RoleFonts::forRole(looks_.noteSize, NoteFont::system, FontRole::subheadline));
        badgeText_->setFont(font);
        badgeSymbol_->fitToFirstLine(font);
    }
}

bool NoteDetail::showsSaveNotice() const { return notice_ && !notice_->isHidden(); }

void NoteDetail::updateNotice()
{
    NoteDocument* document = source_.openNote().state().document();
    const auto notice = document ? PaneMessages::saveNotice(document->saveProblem(), document->saveError()) : std::nullopt;
    if (!notePage_)
        return;
    if (notice)
        notice_->show(*notice);
    notice_->setVisible(notice.has_value());
    noticeRow_->setVisible(notice.has_value());
}

void NoteDetail::answerNotice(SaveAction action)
{
    OpenNote* note = &source_.openNote();
    NoteDocument* document = note ? note->state().document() : nullptr;
    if (!document)
        return;
    // The clicked button may go with the notice; the user goes on in the note, unless it
    // is about to close.
    if (action != SaveAction::leaveDeleted)
        setFocusTo(note->mode() == NoteMode::read ? NoteFocus::reading : NoteFocus::text);
    // The answers are the models' own; their tasks run on without the pane.
    switch (action) {
    case SaveAction::tryAgain:
        note->saveNow();
        break;
    case SaveAction::saveCopy:
        saveCopy(document);
        break;
    case SaveAction::copyText:
        QGuiApplication::clipboard()->setText(document->text());
        break;
    // The four conflict answers come down to one flag: keepMine and keepNote pass true, useDisk
    // and leaveDeleted pass false.
    case SaveAction::keepMine:
    case SaveAction::keepNote:
        note->resolveConflict(true);
        break;
    case SaveAction::useDisk:
    case SaveAction::leaveDeleted:
        note->resolveConflict(false);
        break;
    }
}

void NoteDetail::saveCopy(NoteDocument* document)
{
    const QString suggested = shownPath_.filename;
    const QString path = views_.chooseCopyPath
                             ? views_.chooseCopyPath(this, suggested)
                             : QFileDialog::getSaveFileName(this, tr("Save a Copy"),
                                                            QDir::home().filePath(suggested));
    // An empty path means the user cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
    // whereas captures would live in the temporary lambda, which is gone once the coroutine is
    // suspended. The pane may be closed while the copy is being written; a failure then shows no
    // message.
    [](QPointer<NoteDetail> pane, QPointer<NoteDocument> document, QString path) -> QCoro::Task<void> {
        const auto saved = co_await document->saveCopy(path);
        if (!saved && pane)
            QMessageBox::warning(pane, tr("Couldn’t save the copy"), saved.error().message);
    }(this, document, path);
}

// A view that does not exist is passed over quietly. When the focus does move, focusMoved() hears
// of it and takes the waiting request further.
void NoteDetail::setFocusTo(NoteFocus focus)
{
    switch (focus) {
    case NoteFocus::title:
        if (title_ && title_->field())
            title_->field()->setFocus(Qt::OtherFocusReason);
        break;
    case NoteFocus::text:
        if (editor_)
            editor_->textView()->setFocus(Qt::OtherFocusReason);
        break;
    case NoteFocus::reading:
        if (reader_)
            reader_->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void NoteDetail::focusMoved()
{
    const std::optional<NoteFocus> now = focus();
    // Only a move between title, text, reading and none of them counts: going from one widget
    // inside the editor to another gives `text` both times and stops here.
    if (now == lastFocus_)
        return;
    // Stored before stepping, because a step that takes the focus calls this method again.
    lastFocus_ = now;
    stepRequest();
}

void NoteDetail::stepRequest()
{
    const std::optional<EditorRequest> request = source_.editorRequest();
    OpenNote& note = source_.openNote();
    if (!request || note.state().kind() != OpenNote::State::Kind::open)
        return;
    NoteDocument* document = note.state().document();
    const bool editable = document && document->access() == NoteAccess::editable;
    // The request picks its next step from the pane's situation at this moment, so nothing about
    // its progress has to be kept here.
    const EditorRequest::Step step = request->step(note.mode() == NoteMode::read, focus(), editable);
    switch (step.kind()) {
    // takeFocus and showText only prepare the ground and return without reporting the request as
    // done; the change of focus or mode they cause brings the next call. If step() gives showText,
    // takeFocus and then find, that makes three calls and one signal.
    case EditorRequest::Step::Kind::takeFocus:
        setFocusTo(step.focus());
        return;
    case EditorRequest::Step::Kind::find:
        link_.find(step.action());
        break;
    case EditorRequest::Step::Kind::showText:
        note.showEditor();
        return;
    case EditorRequest::Step::Kind::cursorAtEnd:
        link_.cursorAtEnd();
        break;
    case EditorRequest::Step::Kind::selectTitle:
        if (title_)
            title_->selectTitle();
        break;
    }
    // Reached only after a finishing step. `request` is a local copy, so it stays valid even if a
    // receiver makes the source drop its own.
    emit editorRequestDone(*request);
}

void NoteDetail::updateTint()
{
    // Stays empty unless a note is open and has a colour, so going to a message clears the tint.
    std::optional<QColor> tint;
    const OpenNote::State& state = source_.openNote().state();
    if (state.kind() == OpenNote::State::Kind::open) {
        if (const auto color = source_.colorOf(state.path())) {
            // Lightness runs from 0 to 255: a window colour of 40 takes the dark tint, one of 240
            // the light tint.
            const bool dark = palette().color(QPalette::Window).lightness() < 128;
            tint = NoteColorLooks::tint(TintPlace::note, dark ? TintAppearance::dark : TintAppearance::light, *color);
        }
    }
    if (tint != tint_) {
        tint_ = tint;
        update();
    }
}

void NoteDetail::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Painted on the pane itself and so beneath its child widgets, which Qt draws after their
    // parent.
    if (tint_) {
        QPainter painter(this);
        painter.fillRect(rect(), *tint_);
    }
}

void NoteDetail::changeEvent(QEvent* event)
{
    // The choice between dark and light tint depends on the window colour, so a new palette can
    // change it.
    if (event->type() == QEvent::PaletteChange)
        updateTint();
    QWidget::changeEvent(event);
    // A hidden pane or an inactive window cannot take the focus; the request that waits for
    // it goes on once they can.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        stepRequest();
}

void NoteDetail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes up a request whose focus step could not succeed while the pane was hidden.
    stepRequest();
}

}  // namespace pennwick

#include "moc_NoteDetail.cpp"
