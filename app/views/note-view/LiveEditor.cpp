/*
 * Joins a text edit, a note's document, the layout, the styler and the picture loader, and passes
 * signals between them. Cursor and selection changes go to the styler, which answers with the
 * paragraphs whose look changes; these are restyled at once, or kept in pending_ until the running
 * edit ends. Scrolling and changes of the document's size tell the layout which part is visible.
 * Construction and destruction both depend on their order, since the layout stays on the document
 * after this object has gone.
 */
#include "app/views/note-view/LiveEditor.h"

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-view/EditorGeometry.h"
#include "app/views/note-view/EditorPictures.h"
#include "app/views/note-view/NoteImages.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/note-view/ScrollBarRoom.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QWindow>

#include <functional>

namespace pennwick {

namespace {

// Tells of the view's palette changing, so that a change of theme recolours the note.
class PaletteWatch : public QObject {
public:
    PaletteWatch(QWidget* view, std::function<void()> changed) : QObject(view), changed_(std::move(changed))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            changed_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
};

}  // namespace

LiveEditor::LiveEditor(QTextEdit* view, NoteDocument* note, const QFont& body, std::shared_ptr<NoteImages> images,
                       PictureDecoder decoder)
    : view_(view), document_(note->textDocumentToLayOut())
{
    QTextDocument* document = document_;
    // Installed before the view sees the document, so that no default layout lays the
    // whole note out first.
    layout_ = new NoteLayout(document, nullptr);
    // The layout outlives this editor, so its callbacks hold guarded pointers to the note and the
    // view instead of capturing this.
    layout_->setNoteText([note = QPointer<NoteDocument>(note)] { return note ? note->textInBlocks() : QStringView(); });
    document->setDocumentLayout(layout_);
    view->setDocument(document);
    view->setAcceptRichText(false);
    // Set before attach(): without a document the colours are just stored, and nothing is restyled
    // for them.
    styler_.setColours(EditorColours::from(view->palette()));
    styler_.attach(note, body);
    layout_->setStyler(&styler_);
    layout_->setEditable(!view->isReadOnly());
    layout_->setNarrowestPage(
        [view = QPointer<QTextEdit>(view)]() -> double { return view ? narrowestViewportWidth(*view) : 0; });
    layout_->setBoxPainter([view = QPointer<QTextEdit>(view)](QPainter* p, const QRectF& characters, bool isDone,
                                                              bool isEnabled) {
        if (!view)
            return;
        QStyle* style = view->style();
        QStyleOptionButton option;
        option.initFrom(view);
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, view),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &option, view));
        // Rounds outward to whole pixels: a box from 10.3 to 24.3 is drawn from 10 to 25.
        option.rect = EditorGeometry::boxFrame(characters, size).toAlignedRect();
        // Replaces the state initFrom() took from the view, so that the view's focus or hover
        // never shows on a box.
        option.state = (isDone ? QStyle::State_On : QStyle::State_Off) | QStyle::State_Active;
        if (isEnabled)
            option.state |= QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, p, view);
    });

    if (images && decoder) {
        pictures_ = std::make_unique<EditorPictures>(styler_, std::move(images), std::move(decoder));
        layout_->setPictures(pictures_.get());
        pictures_->setRestyler([this](const std::vector<qsizetype>& at) { restyle(at); });
        pictures_->setShowing([this](const ImageFile& f) { return showing(f); });
        const QWindow* window = view->window() ? view->window()->windowHandle() : nullptr;
        // Until the window has a native handle, 2 pixels per point are assumed.
        pictures_->setScale(window ? view->devicePixelRatioF() : 2);
    }

    paletteWatch_ = new PaletteWatch(view, [this] {
        if (view_)
            styler_.setColours(EditorColours::from(view_->palette()));
    });
    styler_.setEditEnded([this] { flushPending(); });
    // The view is the context of these connections, so they would outlive this editor and call
    // into it; the destructor cuts them by this list.
    connections_.push_back(QObject::connect(view, &QTextEdit::cursorPositionChanged, view, [this] { updateSelection(); }));
    connections_.push_back(QObject::connect(view, &QTextEdit::selectionChanged, view, [this] { updateSelection(); }));
    connections_.push_back(QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view,
                                            [this] { viewportMoved(); }));
    connections_.push_back(QObject::connect(layout_, &QAbstractTextDocumentLayout::documentSizeChanged, view,
                                            [this] { viewportMoved(); }));
    updateSelection();
}

LiveEditor::~LiveEditor()
{
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
    delete paletteWatch_;
    styler_.setEditEnded(nullptr);
    // The layout stays on the document, laying nothing out: put in its place, a quiet one
    // would free every block's lines at once, which freezes the window for a second once
    // a long note was read through. They go with the document, a slice at a time.
    if (layout_)
        layout_->retire();
    // Goes after the layout has retired, as the layout was given a pointer to it, and before
    // detach(), so that no decode reports to a detached styler.
    pictures_.reset();
    styler_.detach();
}

void LiveEditor::setLetters(const QFont& body)
{
    styler_.setLetters(body);
}

void LiveEditor::setPictureSource(std::optional<FolderPath> folder, const WikiTargets& targets)
{
    // The paragraphs are looked up after the call, since embedParagraphs() reads the folder and
    // targets just set. Without a folder it finds none.
    if (styler_.setPictureSource(std::move(folder), targets))
        restyle(styler_.embedParagraphs());
}

void LiveEditor::setEditable(bool editable)
{
    if (view_)
        view_->setReadOnly(!editable);
    if (layout_)
        layout_->setEditable(editable);
}

bool LiveEditor::isComposing() const
{
    if (!view_ || !document_)
        return false;
    const QTextBlock block = view_->textCursor().block();
    // Text being composed is kept in the layout of the cursor's block, not yet in the document.
    return block.isValid() && block.layout() && !block.layout()->preeditAreaText().isEmpty();
}

void LiveEditor::restyle(const std::vector<qsizetype>& locations)
{
    // Nothing is queued here: a caller that needs its locations later keeps them itself, as
    // updateSelection() does.
    if (locations.empty() || isComposing())
        return;
    styler_.restyle(locations);
}

void LiveEditor::updateSelection()
{
    if (!view_)
        return;
    const QTextCursor cursor = view_->textCursor();
    const qsizetype start = cursor.selectionStart();
    // Called even during an edit, because it also stores the new selection, against which the next
    // change is compared. A selection from 5 to 9 is passed as {5, 4}, a bare cursor at 12 as {12,
    // 0}.
    std::vector<qsizetype> changed = styler_.selectionChanged({{start, cursor.selectionEnd() - start}});
    // The cursor's signals arrive before Qt has ended the edit, and restyling marks parts of the
    // document dirty, so the paragraphs wait for flushPending().
    if (styler_.isEditing() || isComposing()) {
        pending_.insert(pending_.end(), changed.begin(), changed.end());
        return;
    }
    restyle(changed);
}

void LiveEditor::flushPending()
{
    // Emptied before restyling starts, so that paragraphs added meanwhile go to a fresh list and
    // not the one being walked.
    restyle(std::exchange(pending_, {}));
}

void LiveEditor::viewportMoved()
{
    if (!view_ || !layout_)
        return;
    const QRect area = view_->viewport()->rect();
    const int y = view_->verticalScrollBar()->value();
    // In document coordinates: scrolled to 300, a viewport 480 high covers 300 to 780.
    layout_->setViewport(QRectF(0, y, area.width(), area.height()));
}

std::vector<qsizetype> LiveEditor::showing(const ImageFile& file)
{
    std::vector<qsizetype> out;
    if (!view_ || !document_ || !layout_)
        return out;
    const QRect area = view_->viewport()->rect();
    const double top = view_->verticalScrollBar()->value();
    // Starts at the block under the top edge, so that a long note is not walked from its
    // beginning; the fuzzy hit finds a block even where the edge falls between lines.
    for (QTextBlock b = document_->findBlock(layout_->hitTest(QPointF(0, top), Qt::FuzzyHit)); b.isValid();
         b = b.next()) {
        const QRectF rect = layout_->blockBoundingRect(b);
        if (rect.top() > top + area.height())
            break;
        // A line's look names its picture before the picture has a size, so paragraphs still
        // waiting for the decode are found too.
        if (const StyledBlock* data = styler_.styledBlock(b); data && data->look.picture && data->look.picture->file == file)
            out.push_back(b.position());
    }
    return out;
}

}  // namespace pennwick
