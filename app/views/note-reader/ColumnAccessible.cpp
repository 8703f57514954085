/*
 * Answers assistive technology's questions about a reading column and tells it when the column
 * changes. Questions speak in offsets into the joined text of the placed parts, while the column
 * speaks in places, a part and a position in that part's document; a ColumnText made when needed
 * and not kept turns one into the other. Changes go out through static functions as events, to one
 * program-wide listener if it is set and otherwise to Qt. The selection and caret can be moved
 * from outside, the text cannot be changed.
 */
#include "app/views/note-reader/ColumnAccessible.h"

#include "app/views/note-reader/ColumnText.h"
#include "app/views/note-reader/ReaderColumn.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <tuple>

namespace pennwick {

namespace {

using Place = ReaderColumn::Place;

// No boundary, or a value not listed, means the whole text as one unit. Only `textAtOffset` gets
// that far with no boundary; its two neighbours return first.
ColumnText::Unit unitOf(QAccessible::TextBoundaryType boundaryType)
{
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        return ColumnText::Unit::character;
    case QAccessible::WordBoundary:
        return ColumnText::Unit::word;
    case QAccessible::SentenceBoundary:
        return ColumnText::Unit::sentence;
    case QAccessible::LineBoundary:
        return ColumnText::Unit::line;
    case QAccessible::ParagraphBoundary:
        return ColumnText::Unit::paragraph;
    case QAccessible::NoBoundary:
        break;
    }
    return ColumnText::Unit::whole;
}

void (*listener)(QAccessibleEvent*) = nullptr;

// Lets the callers skip building the column's text when nobody would hear the event.
bool listening()
{
    return listener || QAccessible::isActive();
}

// The event lives on the caller's stack, so a listener must not keep the pointer.
void tell(QAccessibleEvent& event)
{
    if (listener)
        listener(&event);
    else
        QAccessible::updateAccessibility(&event);
}

// Qt asks with the name of the object's class and then of its base classes, so a subclass of the
// column is matched too and the cast holds. Null leaves the object to other factories. Qt owns the
// interface returned.
QAccessibleInterface* columnInterface(const QString& className, QObject* object)
{
    if (object && className == QLatin1String(ReaderColumn::staticMetaObject.className()))
        return new ColumnAccessible(static_cast<ReaderColumn*>(object));
    return nullptr;
}

}  // namespace

ColumnAccessible::ColumnAccessible(ReaderColumn* column)
    : QAccessibleWidget(column, QAccessible::Document), blocks_(column)
{
}

int ColumnAccessible::childCount() const
{
    return blocks_.count() + QAccessibleWidget::childCount();
}

QAccessibleInterface* ColumnAccessible::child(int index) const
{
    // Blocks take the first indexes and the widgets follow: with 5 blocks, index 6 is the widget
    // at 1. `indexOfChild` has to keep the same order.
    const int blocks = blocks_.count();
    return index < blocks ? blocks_.element(index) : QAccessibleWidget::child(index - blocks);
}

int ColumnAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const int block = blocks_.indexOf(child);
    if (block >= 0)
        return block;
    const int own = QAccessibleWidget::indexOfChild(child);
    // An unknown child must stay -1. Adding the 5 blocks to it would give 4, the index of the last
    // block.
    return own < 0 ? -1 : blocks_.count() + own;
}

void ColumnAccessible::blocksChanged(ReaderColumn* column)
{
    // Does not ask whether anyone listens; both callers have done so.
    QAccessibleEvent event(column, QAccessible::ObjectReorder);
    tell(event);
}

void ColumnAccessible::install()
{
    // A static local is initialised once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(columnInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void ColumnAccessible::tellInstead(void (*told)(QAccessibleEvent*))
{
    listener = told;
}

int ColumnAccessible::length(const ReaderColumn& column)
{
    return ColumnText(column).length();
}

void ColumnAccessible::selectionChanged(ReaderColumn* column)
{
    if (!listening())
        return;
    const ColumnText text(*column);
    const ReaderColumn::Span selected = column->selection();
    const int caret = text.offsetOf(column->caret());
    // Told apart, as Qt's text edits tell them: what is selected, and where the caret is.
    QAccessibleTextSelectionEvent selection(column, text.offsetOf(selected.from), text.offsetOf(selected.to));
    // The event by itself takes the end of the selection as the caret, which need not be where the
    // column's caret is.
    selection.setCursorPosition(caret);
    tell(selection);
    QAccessibleTextCursorEvent moved(column, caret);
    tell(moved);
}

void ColumnAccessible::partsPlaced(ReaderColumn* column, std::size_t placedBefore)
{
    if (!listening())
        return;
    // Must run once the new parts are in place, as their text is read here. One break separates
    // two parts: after a first part of 3 characters the second starts at 4, so the added text
    // starts at 3 with the break. The very first parts have no break before them.
    const ColumnText text(*column);
    // The new parts' text follows the old end, behind the break after the last part there was.
    const int end = placedBefore == 0 ? 0 : text.partStart(placedBefore) - 1;
    QAccessibleTextInsertEvent event(column, end, text.text(end, text.length()));
    tell(event);
    blocksChanged(column);
}

void ColumnAccessible::restarted(ReaderColumn* column, int lengthBefore)
{
    // An empty old column had no text to take away, so nothing is told. The caller has to measure
    // the length while the old parts still exist.
    if (!listening() || lengthBefore == 0)
        return;
    // The old text went with its parts; as Qt's text edits do, its length is told in spaces.
    // What the new parts placed hold is told after, as text added.
    QAccessibleTextUpdateEvent event(column, 0, QString(lengthBefore, u' '), QString());
    tell(event);
    blocksChanged(column);
}

ReaderColumn* ColumnAccessible::column() const
{
    // The cast holds because the constructor accepts nothing but a ReaderColumn.
    return static_cast<ReaderColumn*>(widget());
}

QAccessible::State ColumnAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.selectableText = true;
    state.multiLine = true;
    return state;
}

QString ColumnAccessible::text(QAccessible::Text type) const
{
    // The value of the document is its whole text; other kinds, such as the name, are left to the
    // base class.
    if (type == QAccessible::Value) {
        const ColumnText text(*column());
        return text.text(0, text.length());
    }
    return QAccessibleWidget::text(type);
}

void* ColumnAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void*: the text interface is the second base,
    // and its address differs from that of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void ColumnAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // With no selection, or an index other than 0, both offsets stay 0.
    if (selectionIndex != 0 || !column()->hasSelection())
        return;
    const ColumnText text(*column());
    *startOffset = text.offsetOf(column()->selection().from);
    *endOffset = text.offsetOf(column()->selection().to);
}

int ColumnAccessible::selectionCount() const
{
    return column()->hasSelection() ? 1 : 0;
}

void ColumnAccessible::addSelection(int startOffset, int endOffset)
{
    // The column has just one selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void ColumnAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        column()->select(column()->caret(), column()->caret());
}

void ColumnAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const ColumnText text(*column());
    column()->select(text.placeAt(startOffset), text.placeAt(endOffset));
}

int ColumnAccessible::cursorPosition() const
{
    return ColumnText(*column()).offsetOf(column()->caret());
}

void ColumnAccessible::setCursorPosition(int position)
{
    const Place place = ColumnText(*column()).placeAt(position);
    // Placing the caret also drops whatever was selected.
    column()->select(place, place);
}

QString ColumnAccessible::text(int startOffset, int endOffset) const
{
    const ColumnText text(*column());
    // A negative end means up to the end of the text.
    return text.text(startOffset, endOffset < 0 ? text.length() : endOffset);
}

int ColumnAccessible::characterCount() const
{
    return length(*column());
}

// The stretches before, at and after an offset are told as Qt's own text interfaces tell
// them: none past either end, nothing at the end but the last line or paragraph.
QString ColumnAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const
{
    const ColumnText text(*column());
    const int count = text.length();
    // -1 stands for the end and has to be turned into the length before the range check, which
    // would refuse it as negative. At the end itself a character is refused, since none starts
    // there.
    if (offset == -1)
        offset = count;
    *startOffset = *endOffset = -1;
    if (count == 0 || offset < 0 || offset > count || (offset == count && boundaryType == QAccessible::CharBoundary))
        return {};
    std::tie(*startOffset, *endOffset) = text.around(offset, unitOf(boundaryType));
    return text.text(*startOffset, *endOffset);
}

QString ColumnAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    const ColumnText text(*column());
    const int count = text.length();
    if (offset == -1)
        offset = count;
    *startOffset = *endOffset = -1;
    if (count == 0 || offset <= 0 || offset > count || boundaryType == QAccessible::NoBoundary)
        return {};
    // Finds the start of the unit at the offset, then asks for the unit holding the character just
    // before it. In "one\ntwo" with lines, offset 5 gives start 4, and offset 3 lies in the first
    // line. A start of 0 has nothing before it.
    const int start = text.around(offset, unitOf(boundaryType)).first;
    if (start == 0)
        return {};
    std::tie(*startOffset, *endOffset) = text.around(start - 1, unitOf(boundaryType));
    return text.text(*startOffset, *endOffset);
}

QString ColumnAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const
{
    const ColumnText text(*column());
    const int count = text.length();
    if (offset == -1)
        offset = count;
    *startOffset = *endOffset = -1;
    if (count == 0 || offset < 0 || offset >= count || boundaryType == QAccessible::NoBoundary)
        return {};
    // The end of this unit is where the next begins: in a text of 7 characters, a unit from 0 to 4
    // leads to the one at 4, and a unit reaching 7 has none after it.
    const int end = text.around(offset, unitOf(boundaryType)).second;
    if (end >= count)
        return {};
    std::tie(*startOffset, *endOffset) = text.around(end, unitOf(boundaryType));
    return text.text(*startOffset, *endOffset);
}

QRect ColumnAccessible::characterRect(int offset) const
{
    const QRectF inColumn = ColumnText(*column()).characterArea(offset);
    if (inColumn.isNull())
        return {};
    // Goes from column to viewport to screen coordinates. The rounding is outwards, so the whole
    // character stays covered.
    const QRect shown = column()->toViewport(inColumn).toAlignedRect();
    return shown.translated(column()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int ColumnAccessible::offsetAtPoint(const QPoint& point) const
{
    // The way back from `characterRect`, screen to viewport to column. A point with no text under
    // it gives -1.
    const QPointF inColumn = column()->fromViewport(QPointF(column()->viewport()->mapFromGlobal(point)));
    return ColumnText(*column()).offsetAt(inColumn).value_or(-1);
}

void ColumnAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const ColumnText text(*column());
    const QRectF first = text.characterArea(startIndex);
    // The end is exclusive, hence the step back by one. An empty range such as 5 to 5 would give
    // 4, so the larger of the two is taken.
    const QRectF last = text.characterArea(std::max(startIndex, endIndex - 1));
    // Without an area for the first character nothing scrolls. If only the last one lacks an area,
    // uniting with a null rectangle leaves the first.
    if (!first.isNull())
        column()->reveal(first.united(last));
}

QString ColumnAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    const ColumnText text(*column());
    const int count = text.length();
    // Asked for at the caret, or at the end, the last character's are meant.
    if (offset == -2)
        offset = cursorPosition();
    // Follows the caret case because the caret may itself stand at the end. In an empty text the
    // offset becomes -1 here, and the check below refuses it.
    if (offset == -1 || offset == count)
        offset = count - 1;
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > count)
        return {};
    // The run of the paragraph in one format that holds the offset.
    const Place place = text.placeAt(offset);
    // The position counts within the part's own document, so the part's start is added again when
    // the range is reported.
    const QTextBlock block = column()->part(place.part).document->findBlock(place.position);
    QTextCharFormat format = block.charFormat();
    int from = block.position();
    // The block's length counts its closing break, even after the last paragraph, where the joined
    // text has none; the reported end is therefore cut to the text's length.
    int to = block.position() + block.length();
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment run = fragment.fragment();
        if (run.contains(place.position)) {
            format = run.charFormat();
            from = std::max(from, run.position());
            to = std::min(to, run.position() + run.length());
            break;
        }
        // Moves the start past each run that does not hold the position. In a block at 10 of
        // length 9 with runs 10 to 13 and 13 to 18, position 14 gives 13 to 18. Position 18, the
        // break, is in no run and gives 18 to 19 in the block's format.
        from = run.position() + run.length();
    }
    *startOffset = text.partStart(place.part) + from;
    *endOffset = std::min(text.partStart(place.part) + to, count);
    // Named as IAccessible2 names them, as Qt's text edits tell theirs.
    const QFont font = format.font();
    QString family = font.family();
    // The backslash has to be first, or the backslashes put before the other characters would be
    // doubled. A family named "A,B" becomes "A\,B".
    for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
        family.replace(special, QStringLiteral("\\") + special);
    QString told = QStringLiteral("font-family:\"%1\";").arg(family);
    // A font sized in pixels reports a point size of -1, so the pixel size is told in its place.
    if (font.pointSizeF() > 0)
        told += QStringLiteral("font-size:%1pt;").arg(font.pointSizeF());
    else if (font.pixelSize() > 0)
        told += QStringLiteral("font-size:%1px;").arg(font.pixelSize());
    told += QStringLiteral("font-style:%1;").arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    // Any weight above normal counts as bold, a medium 500 as well.
    told += QStringLiteral("font-weight:%1;").arg(font.weight() > QFont::Normal ? QStringLiteral("bold")
                                                                                  : QStringLiteral("normal"));
    return told;
}

}  // namespace pennwick
