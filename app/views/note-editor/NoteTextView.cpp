#include "app/views/note-editor/NoteTextView.h"

#include "app/models/commands/CommandRegistry.h"
#include "app/models/commands/CommandTable.h"

#include "app/models/note-document/LineEnds.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/models/note-document/NoteUndo.h"
#include "app/views/note-editor/PastedData.h"
#include "kit/ui/SteadyScrollBar.h"
#include "app/views/note-view/MarkdownStyler.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/models/organizer/ProjectItemDrag.h"
#include "core/markdown/ImageAttachment.h"
#include "core/markdown/InlineWrap.h"
#include "core/markdown/ListEditing.h"
#include "core/markdown/WikiTargets.h"
#include "core/organizing/NoteLinks.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>

namespace pennwick {

namespace {

// A unit of the note as text() shows it, read without copying the note.
std::optional<QChar> unitAt(const NoteDocument& note, qsizetype index)
{
    const QStringView text = note.textInBlocks();
    if (index < 0 || index >= text.size())
        return std::nullopt;
    return text[index] == QChar(LineEnds::blockBreak) ? QChar(u'\n') : text[index];
}

std::optional<char16_t> codeUnitAt(const NoteDocument& note, qsizetype index)
{
    if (const auto unit = unitAt(note, index))
        return unit->unicode();
    return std::nullopt;
}

// A text command's rule run on the lines the selection touches, its change placed back
// in the whole note: a command on a big note costs its lines, not a copy of the note.
template <typename Rule>
std::optional<TextChange> onSelectedLines(const NoteDocument& note, text::TextRange selection, Rule rule)
{
    const NoteDocument::Lines lines = note.linesAround(selection);
    std::optional<TextChange> change = rule(QStringView(lines.text), text::TextRange{selection.location - lines.start, selection.length});
    if (change) {
        change->range.location += lines.start;
        change->selection.location += lines.start;
    }
    return change;
}

bool isPlainKey(const QKeyEvent* event) { return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

}  // namespace

NoteTextView::NoteTextView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setAccessibleName(tr("Note Text"));
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { QObject::disconnect(keepPlace_); });
    addCommands();
}

NoteTextView::~NoteTextView()
{
    QObject::disconnect(edits_);
    QObject::disconnect(reloads_);
    QObject::disconnect(keepPlace_);
}

void NoteTextView::setNoteDocument(NoteDocument* document)
{
    QObject::disconnect(edits_);
    QObject::disconnect(reloads_);
    QObject::disconnect(history_);
    document_ = document;
    pastePlaces_.clear();
    if (document) {
        edits_ = connect(document, &NoteDocument::textEdited, this, &NoteTextView::textEdited);
        // Told once the whole text is in place, the new text document of a revert included.
        reloads_ = connect(document, &NoteDocument::reloadsChanged, this, &NoteTextView::noteChanged);
        history_ = connect(document, &NoteDocument::undoChanged, this, &NoteTextView::enableCommands);
    }
    enableCommands();
}

std::vector<text::TextRange> NoteTextView::waitingPlaces() const
{
    std::vector<text::TextRange> out;
    for (const auto& place : pastePlaces_)
        out.push_back(place->range);
    return out;
}

bool NoteTextView::isComposing() const
{
    const QTextBlock block = textCursor().block();
    return block.isValid() && block.layout() && !block.layout()->preeditAreaText().isEmpty();
}

NoteLayout* NoteTextView::noteLayout() const { return dynamic_cast<NoteLayout*>(document()->documentLayout()); }

QPointF NoteTextView::documentPoint(const QPointF& viewportPoint) const
{
    return viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

text::TextRange NoteTextView::selectedRange() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void NoteTextView::select(text::TextRange range)
{
    QTextCursor cursor(document());
    const int length = document()->characterCount() - 1;
    cursor.setPosition(int(std::clamp<qsizetype>(range.location, 0, length)));
    cursor.setPosition(int(std::clamp<qsizetype>(range.end(), 0, length)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

NoteTextView::Place NoteTextView::place() const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock top = cursorForPosition(QPoint(0, 0)).block();
    const qreal topY = document()->documentLayout()->blockBoundingRect(top).top();
    return {cursor.anchor(), cursor.position(), top.position(), verticalScrollBar()->value() - topY};
}

void NoteTextView::restorePlace(const Place& place, const TextSplice& splice)
{
    const qsizetype length = document()->characterCount() - 1;
    const auto mapped = [&](qsizetype offset) { return int(std::clamp<qsizetype>(splice.map(offset), 0, length)); };
    QTextCursor cursor(document());
    cursor.setPosition(mapped(place.anchor));
    cursor.setPosition(mapped(place.position), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    for (const auto& waiting : pastePlaces_) {
        const qsizetype start = splice.map(waiting->range.location);
        waiting->range = {start, std::max<qsizetype>(0, splice.map(waiting->range.end()) - start)};
    }
    const auto scroll = [this, top = mapped(place.top), into = place.intoTop] {
        const QTextBlock block = document()->findBlock(top);
        const qreal blockY = document()->documentLayout()->blockBoundingRect(block).top();
        verticalScrollBar()->setValue(qRound(blockY + into));
    };
    scroll();
    // The new layout measures the paragraphs above the top one as it goes (and tells its
    // size only once the events are handled): the top one stays in place meanwhile, until
    // the reader moves on.
    QObject::disconnect(keepPlace_);
    keepPlace_ = connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                         scroll);
}

void NoteTextView::wheelEvent(QWheelEvent* event)
{
    QObject::disconnect(keepPlace_);
    QTextEdit::wheelEvent(event);
}

bool NoteTextView::applyChange(const TextChange& change, const QString& name, std::optional<QStringView> expected)
{
    // The document closes the typing step before the change and starts a new one after
    // it, so the change is never merged with typing on either side.
    if (!document_ || !document_->applyChange(change, name, expected))
        return false;
    select(change.selection);
    ensureCursorVisible();
    return true;
}

// Pastes and drops

bool NoteTextView::acceptsItems(const QMimeData& source) const
{
    if (isReadOnly() || !note_)
        return false;
    return NoteLinks::markdownLinks(PastedData::draggedItems(source), note_->folder, note_->filename).has_value();
}

bool NoteTextView::canInsertFromMimeData(const QMimeData* source) const
{
    if (source->hasFormat(ProjectItemDrag::mimeType()))
        return acceptsItems(*source);
    if (!isReadOnly() && addImages_ && !PastedData::pasteTypes(*source).isEmpty())
        return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void NoteTextView::insertFromMimeData(const QMimeData* source)
{
    // For a drop the cursor already stands at the drop point; for a paste it holds the
    // selection the paste replaces.
    const text::TextRange range = selectedRange();
    if (const auto items = PastedData::draggedItems(*source); !items.empty()) {
        dropLinks(items, range);
        return;
    }
    if (!isReadOnly() && addImages_) {
        if (auto images = PastedData::images(*source, tr("Image")); !images.empty()) {
            waitForImages(std::move(images), range);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

void NoteTextView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(ProjectItemDrag::mimeType()) && !acceptsItems(*event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(event);
    if (event->isAccepted() && event->mimeData()->hasFormat(ProjectItemDrag::mimeType()))
        event->setDropAction(Qt::CopyAction);
}

void NoteTextView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(ProjectItemDrag::mimeType()) && !acceptsItems(*event->mimeData())) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
    if (event->isAccepted() && event->mimeData()->hasFormat(ProjectItemDrag::mimeType()))
        event->setDropAction(Qt::CopyAction);
}

void NoteTextView::dropEvent(QDropEvent* event)
{
    // A note is linked, never moved out of the list it was dragged from. The link goes in
    // here rather than inside the text control's own edit block, which would merge it
    // with typing.
    if (event->mimeData()->hasFormat(ProjectItemDrag::mimeType())) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (!acceptsItems(*event->mimeData()) || !dropLinks(PastedData::draggedItems(*event->mimeData()), {at, 0})) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTextEdit::dropEvent(event);
}

bool NoteTextView::dropLinks(const std::vector<ProjectItem>& items, text::TextRange range)
{
    if (isReadOnly() || !note_ || !document_)
        return false;
    const auto links = NoteLinks::markdownLinks(items, note_->folder, note_->filename);
    if (!links)
        return false;
    const QString insertion = NoteLinks::spacedInsertion(*links, codeUnitAt(*document_, range.location - 1),
                                                        codeUnitAt(*document_, range.end()));
    return applyChange({range, insertion, {range.location + insertion.size(), 0}}, tr("Drop"));
}

bool NoteTextView::waitForImages(std::vector<NewImage> images, text::TextRange range)
{
    auto place = std::make_shared<PastePlace>(PastePlace {range});
    pastePlaces_.push_back(place);
    const bool taken = addImages_(std::move(images), [view = QPointer<NoteTextView>(this), place](const auto& texts) {
        if (view)
            view->imagesStored(place, texts);
    });
    if (!taken)
        std::erase(pastePlaces_, place);
    return true;
}

void NoteTextView::imagesStored(const std::shared_ptr<PastePlace>& place, const std::vector<QString>& texts)
{
    std::erase(pastePlaces_, place);
    insertImageLinks(texts, place->range);
}

void NoteTextView::insertImageLinks(const std::vector<QString>& texts, text::TextRange range)
{
    if (texts.empty() || !window()->isVisible() || !document_)
        return;
    const qsizetype length = document_->textInBlocks().size();
    const qsizetype location = std::min(range.location, length);
    const text::TextRange clamped {location, std::min(range.length, length - location)};
    const QString insertion = ImageAttachment::insertion(texts, unitAt(*document_, clamped.location - 1),
                                                         unitAt(*document_, clamped.end()));
    applyChange({clamped, insertion, {clamped.location + insertion.size(), 0}}, tr("Paste"));
}

void NoteTextView::textEdited(qsizetype position, qsizetype removed, qsizetype added)
{
    for (const auto& place : pastePlaces_)
        place->range = TextChange::movedSelection(place->range, {position, removed}, added);
    emit noteChanged();
}

// Keys

bool NoteTextView::applyListEdit(std::optional<TextChange> (*rule)(QStringView, text::TextRange, const FenceMap&))
{
    if (isReadOnly() || isComposing() || !document_ || !styler_)
        return false;
    // The rules read only the lines at the selection, and take a U+2029 for the break it
    // stands for: no copy of the note on every Return.
    const std::optional<TextChange> change =
        rule(document_->textInBlocks(), selectedRange(), styler_->blocks().fences());
    return change && applyChange(*change, NoteUndo::typingName());
}

void NoteTextView::toggleInline(bool strong)
{
    if (isReadOnly() || isComposing() || !document_)
        return;
    const InlineMark mark = strong ? InlineMark::strong : InlineMark::emphasis;
    const auto change = onSelectedLines(*document_, selectedRange(), [mark](QStringView lines, text::TextRange selection) {
        return std::optional<TextChange>(InlineWrap::toggle(mark, lines, selection));
    });
    applyChange(*change, strong ? tr("Bold") : tr("Italic"));
}

void NoteTextView::toggleStrong() { toggleInline(true); }
void NoteTextView::toggleEmphasis() { toggleInline(false); }

void NoteTextView::changeCase(CaseChange::Kind kind, const QString& name)
{
    if (isReadOnly() || isComposing() || !document_)
        return;
    if (const auto change = onSelectedLines(*document_, selectedRange(), [kind](QStringView lines, text::TextRange selection) {
            return CaseChange::apply(lines, selection, kind);
        }))
        applyChange(*change, name);
}

void NoteTextView::uppercaseWord() { changeCase(CaseChange::Kind::upper, tr("Make Upper Case")); }
void NoteTextView::lowercaseWord() { changeCase(CaseChange::Kind::lower, tr("Make Lower Case")); }
void NoteTextView::capitalizeWord() { changeCase(CaseChange::Kind::capitalized, tr("Capitalize")); }

void NoteTextView::undoStep()
{
    if (document_ && !isReadOnly())
        if (const auto selection = document_->undo()) {
            select(*selection);
            ensureCursorVisible();
        }
}

void NoteTextView::redoStep()
{
    if (document_ && !isReadOnly())
        if (const auto selection = document_->redo()) {
            select(*selection);
            ensureCursorVisible();
        }
}

namespace {

// The commands this view answers for, and what each runs.
constexpr std::pair<CommandId, void (NoteTextView::*)()> textCommands[] = {
    {CommandId::undo, &NoteTextView::undoStep},         {CommandId::redo, &NoteTextView::redoStep},
    {CommandId::bold, &NoteTextView::toggleStrong},     {CommandId::italic, &NoteTextView::toggleEmphasis},
    {CommandId::upperCase, &NoteTextView::uppercaseWord}, {CommandId::lowerCase, &NoteTextView::lowercaseWord},
    {CommandId::capitalize, &NoteTextView::capitalizeWord},
};

// Marks the view's Redo among its commands.
const char* const redoProperty = "pennwickRedo";

bool isTextCommandKey(const QKeyEvent& event)
{
    const QKeySequence key(event.keyCombination());
    return std::any_of(std::begin(textCommands), std::end(textCommands),
                       [&key](const auto& command) { return CommandTable::of(command.first).keys.contains(key); });
}

}  // namespace

void NoteTextView::addCommands()
{
    for (const auto& [id, run] : textCommands) {
        QAction* command = CommandRegistry::contextAction(id, this);
        command->setProperty(redoProperty, id == CommandId::redo);
        connect(command, &QAction::triggered, this, run);
        commands_.push_back(command);
    }
    enableCommands();
}

void NoteTextView::enableCommands()
{
    // A view that takes no typing leaves Undo to the window's undo, and a note with nothing
    // of its own to redo leaves Redo to the window's (a task unticked in the reading view):
    // the key then does what the menu item does.
    for (QAction* command : commands_) {
        const bool redo = command->property(redoProperty).toBool();
        command->setEnabled(document_ && !isReadOnly() && (!redo || document_->canRedo()));
    }
}

bool NoteTextView::event(QEvent* event)
{
    if (event->type() == QEvent::ReadOnlyChange)
        enableCommands();
    // Qt's text edit claims Undo and Redo before any shortcut sees them; the window's
    // items run them here instead.
    if (event->type() == QEvent::ShortcutOverride && isTextCommandKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

void NoteTextView::keyPressEvent(QKeyEvent* event)
{
    QObject::disconnect(keepPlace_);
    // The key of a command of this view that no item took (the command is off) does
    // nothing here either: the text document keeps no undo steps of its own.
    if (isTextCommandKey(*event)) {
        event->ignore();
        return;
    }

    // Tab types into the note, so Ctrl+Tab and Ctrl+Shift+Tab are the way out of it.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & ~Qt::KeypadModifier & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        QAbstractScrollArea::focusNextPrevChild(forward);
        return;
    }

    const bool handled = [&] {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return isPlainKey(event) && applyListEdit(&ListEditing::newline);
        case Qt::Key_Tab:
            return isPlainKey(event) && applyListEdit(&ListEditing::indent);
        case Qt::Key_Backtab:
            return applyListEdit(&ListEditing::outdent);
        default:
            return false;
        }
    }();
    if (!handled)
        QTextEdit::keyPressEvent(event);
}

// Clicks

bool NoteTextView::toggleTaskBoxAt(const QPointF& point)
{
    NoteLayout* layout = noteLayout();
    if (!layout || isReadOnly() || isComposing())
        return false;
    const auto box = layout->boxAt(point);
    if (!box)
        return false;
    // The note must not jump: the cursor and the scroll position stay where they were.
    const int scrolled = verticalScrollBar()->value();
    const text::TextRange selection = selectedRange();
    const TextChange change {
        {box->location + 1, 1}, box->isDone ? QStringLiteral(" ") : QStringLiteral("x"), selection};
    if (!document_)
        return true;
    QString mark = document_->textInBlocks().mid(box->location + 1, 1).toString();
    mark.replace(LineEnds::blockBreak, u'\n');
    if (document_->applyChange(change, box->isDone ? tr("Uncheck Task") : tr("Check Task"), mark))
        select(selection);
    verticalScrollBar()->setValue(scrolled);
    return true;
}

std::optional<QUrl> NoteTextView::linkAt(const QPointF& viewportPoint, int* index) const
{
    const int at = cursorForPosition(viewportPoint.toPoint()).position();
    const QTextBlock block = document()->findBlock(at);
    if (!block.isValid())
        return std::nullopt;
    *index = at;
    const QString line = block.text();
    const qsizetype offset = at - block.position();
    const std::optional<CodeFence> fence = styler_ ? styler_->blocks().fences().fence(block.position())
                                                   : std::optional<CodeFence>();
    if (auto url = NoteLinks::urlAt(offset, line, fence))
        return url;
    if (!styler_)
        return std::nullopt;
    const FolderPath folder = note_ ? note_->folder : FolderPath::root();
    return WikiLinks::url(offset, line, fence, folder, styler_->targets());
}

void NoteTextView::mousePressEvent(QMouseEvent* event)
{
    QObject::disconnect(keepPlace_);
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (event->button() == Qt::LeftButton && held == Qt::NoModifier) {
        const QPointF point = documentPoint(event->position());
        if (NoteLayout* layout = noteLayout()) {
            if (const auto end = layout->pictureLineEndAt(point)) {
                select({*end, 0});
                event->accept();
                return;
            }
        }
        if (toggleTaskBoxAt(point)) {
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::LeftButton && held == Qt::ControlModifier) {
        int index = 0;
        if (const auto url = linkAt(event->position(), &index)) {
            event->accept();
            emit linkClicked(*url, index);
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void NoteTextView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's Undo and Redo are the note's, not the text document's (which keeps none).
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == u"edit-undo" || action->objectName() == u"edit-redo") {
            const bool undo = action->objectName() == u"edit-undo";
            action->disconnect();
            action->setEnabled(!isReadOnly() && document_ && (undo ? document_->canUndo() : document_->canRedo()));
            connect(action, &QAction::triggered, this, undo ? &NoteTextView::undoStep : &NoteTextView::redoStep);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace pennwick

#include "moc_NoteTextView.cpp"
