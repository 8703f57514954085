/*
 * Presents the column's marks to assistive technology as a flat list of accessible elements, with
 * link elements beneath the blocks that are text. ColumnBlocks numbers the marks across the placed
 * parts, and makes and registers an element when its index is first asked for. An element keeps
 * indexes and looks its mark up afresh at each question, so it answers as invalid once the mark is
 * gone. Elements belong to Qt's registry and are released by id; releasing a block releases its
 * links too. Presses and toggles leave as signals of the column.
 */
#include "app/views/note-reader/ColumnBlocks.h"

#include "app/views/note-reader/ColumnLinks.h"
#include "app/views/note-reader/PictureBlock.h"
#include "app/views/note-reader/ReaderColumn.h"

#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>

namespace pennwick {

namespace {

// What every element of the column answers alike: it has no widget of its own and finds
// its place on the screen through the column.
class ColumnElement : public QAccessibleInterface {
public:
    explicit ColumnElement(ReaderColumn* column) : column_(column) {}

    bool isValid() const override { return !column_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return column_ ? column_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Where `from` to `to` of placed part `part` stand on the screen.
    QRect screenRect(std::size_t part, int firstBlock, int lastBlock) const
    {
        // An element can outlive the part it was made for; an index past the placed parts gives an
        // empty rectangle.
        if (!column_ || part >= column_->placedParts())
            return {};
        const ReaderMarks marks = column_->partMarks(part);
        const QRectF area = marks.blockRect(firstBlock).united(marks.blockRect(lastBlock));
        // A block's area is the column's width, a wide table's the part of it in view, which
        // does not move as the table scrolls.
        const QRect shown = area.translated(0, -column_->verticalScrollBar()->value()).toAlignedRect();
        // Down the column, then in the viewport, then on the screen: a block at 1000 with the
        // scroll bar at 900 stands 100 below the viewport's top, and the viewport's own corner is
        // added to that.
        return shown.translated(column_->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    // Turns null when the column is destroyed, which a bridge still holding the element then sees
    // through isValid().
    QPointer<ReaderColumn> column_;
};

// The text of a document from one position to another, as read aloud: objects left out.
QString readText(const QTextDocument& document, int from, int to)
{
    // A cursor takes only a non-const document; this one just selects and reads.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // Objects go before the trimming, so that a block holding nothing but an object reads as
    // empty.
    text.remove(QChar::ObjectReplacementCharacter);
    // selectedText() gives breaks between blocks as U+2029 and breaks within one as U+2028, not as
    // newlines.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text.trimmed();
}

// One link within a text block. Span and address are copies taken when the block listed its links,
// so they hold only as long as the part's document does; ColumnBlocks::element() drops the block,
// and its links with it, once it finds another document there.
class LinkElement final : public ColumnElement, public QAccessibleActionInterface {
public:
    LinkElement(ReaderColumn* column, QAccessible::Id parent, ColumnLinks::Link link)
        : ColumnElement(column), parent_(parent), link_(std::move(link))
    {
    }

    // The parent is kept by id and not by pointer, so a block already released is looked up as
    // null instead of being followed.
    QAccessibleInterface* parent() const override { return QAccessible::accessibleInterface(parent_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Link; }

    QString text(QAccessible::Text kind) const override
    {
        if (!column_ || link_.span.from.part >= column_->placedParts())
            return {};
        if (kind == QAccessible::Name)
            return readText(*column_->part(link_.span.from.part).document, link_.span.from.position,
                            link_.span.to.position);
        if (kind == QAccessible::Value)
            return link_.address;
        return {};
    }

    QRect rect() const override
    {
        const QTextDocument* document = column_ && link_.span.from.part < column_->placedParts()
                                            ? column_->part(link_.span.from.part).document.get()
                                            : nullptr;
        if (!document)
            return {};
        // A link answers with the area of the whole block it begins in, not with that of its own
        // words.
        const int block = document->findBlock(link_.span.from.position).blockNumber();
        return screenRect(link_.span.from.part, block, block);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.linked = true;
        state.focusable = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // With two base classes the action interface lies at another address than the object, and
        // the caller gets a bare void*, so the cast has to come first.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (column_ && name == pressAction())
            emit column_->linkClicked(QUrl(link_.address));
    }

private:
    QAccessible::Id parent_;
    ColumnLinks::Link link_;
};

// One mark of one placed part, known by its two indexes. Its answers go through found(), and only
// the links are kept from one question to the next. The action interface is offered for task items
// alone.
class BlockElement final : public ColumnElement, public QAccessibleActionInterface {
public:
    BlockElement(ReaderColumn* column, std::size_t part, std::size_t mark)
        : ColumnElement(column), part_(part), mark_(mark)
    {
    }
    ~BlockElement() override
    {
        // The link elements are in Qt's registry, not owned by the vector of ids, and would stay
        // registered after their block without this.
        for (const QAccessible::Id link : links_)
            QAccessible::deleteAccessibleInterface(link);
    }

    // Stricter than the base: the column being there is not enough, the mark must still be found
    // as well.
    bool isValid() const override { return found() != nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(column_.data()); }

    // Counting is enough to make and register the links, though the call is const.
    int childCount() const override { return int(links().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QAccessible::Id>& made = links();
        return index >= 0 && std::size_t(index) < made.size() ? QAccessible::accessibleInterface(made[std::size_t(index)])
                                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QAccessible::Id>& made = links();
        for (std::size_t i = 0; i < made.size(); ++i)
            if (QAccessible::accessibleInterface(made[i]) == child)
                return int(i);
        return -1;
    }

    QAccessible::Role role() const override
    {
        const ReaderMark* mark = found();
        if (!mark)
            return QAccessible::NoRole;
        switch (mark->kind) {
        case ReaderMark::Kind::picture:
            return QAccessible::Graphic;
        case ReaderMark::Kind::rule:
            return QAccessible::Separator;
        case ReaderMark::Kind::text:
            // The order decides: a task item has a list too, so it is asked for first, and a
            // heading inside a list item counts as the list item.
            if (mark->list && mark->list->task)
                return QAccessible::CheckBox;
            if (mark->list)
                return QAccessible::ListItem;
            if (headingLevel() > 0)
                return QAccessible::Heading;
            return QAccessible::Paragraph;
        // These have no role of their own here and read as paragraphs.
        case ReaderMark::Kind::code:
        case ReaderMark::Kind::table:
        case ReaderMark::Kind::properties:
            break;
        }
        return QAccessible::Paragraph;
    }

    QString text(QAccessible::Text kind) const override
    {
        const ReaderMark* mark = found();
        if (mark && kind == QAccessible::Description)
            return description();
        if (!mark || kind != QAccessible::Name)
            return {};
        if (mark->kind == ReaderMark::Kind::picture)
            return mark->image ? PictureBlock::label(*mark->image) : QString();
        // The same text that the block's copy button puts on the clipboard.
        if (mark->kind == ReaderMark::Kind::code)
            return mark->plain;
        if (mark->kind == ReaderMark::Kind::rule)
            return {};
        const QTextDocument& document = *column_->part(part_).document;
        const QTextBlock first = document.findBlockByNumber(mark->firstBlock);
        const QTextBlock last = document.findBlockByNumber(mark->lastBlock);
        // A block's length counts the break after it. A last block at 40 with length 11 is read up
        // to 50, which leaves the break out; in a document's last block, 51 would be past the last
        // position a cursor can take.
        return readText(document, first.position(), last.position() + last.length() - 1);
    }

    QRect rect() const override
    {
        const ReaderMark* mark = found();
        return mark ? screenRect(part_, mark->firstBlock, mark->lastBlock) : QRect();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const ReaderMark* mark = found();
        if (!mark) {
            state.invalid = true;
            return state;
        }
        state.readOnly = true;
        if (mark->list && mark->list->task) {
            state.checkable = true;
            state.checked = mark->list->task->isDone;
            // With tasks switched off the box still tells whether it is checked, but takes no
            // toggling.
            state.disabled = !column_->tasksEnabled();
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Asked at each call, so a block without a task never shows up as something to press.
        return type == QAccessible::ActionInterface && task() ? static_cast<QAccessibleActionInterface*>(this)
                                                               : nullptr;
    }
    QStringList actionNames() const override
    {
        return column_ && column_->tasksEnabled() ? QStringList{toggleAction()} : QStringList{};
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        const std::optional<std::int64_t> number = task();
        // A number means that found() got through to the column, so column_ needs no check of its
        // own here.
        if (!number || name != toggleAction() || !column_->tasksEnabled())
            return;
        // Each part's boxes count from its own first; the parts above it are all placed.
        std::int64_t before = 0;
        // With 3 and 2 tasks in the parts above, the box numbered 1 in the third part goes out as
        // 6.
        for (std::size_t i = 0; i < part_; ++i)
            before += column_->part(i).tasks;
        // Nothing is ticked here; state() reads isDone from the mark again when next asked.
        emit column_->taskClicked(before + *number);
    }

private:
    // The mark, or null when the column, the part or the mark is gone. It points into the part's
    // own list, so use it at once and don't keep it.
    const ReaderMark* found() const
    {
        if (!column_ || part_ >= column_->placedParts())
            return nullptr;
        const std::vector<ReaderMark>& marks = column_->part(part_).marks;
        return mark_ < marks.size() ? &marks[mark_] : nullptr;
    }
    std::optional<std::int64_t> task() const
    {
        const ReaderMark* mark = found();
        if (!mark || !mark->list || !mark->list->task)
            return std::nullopt;
        return mark->list->task->number;
    }
    // The bridge to the desktop's screen readers carries no attributes of an element, so a
    // heading's level rides in its description, where a screen reader reads it out.
    QString description() const
    {
        // Going by role() keeps a list item that is also a heading from being described as one.
        const int level = role() == QAccessible::Heading ? headingLevel() : 0;
        return level > 0 ? QCoreApplication::translate("ReaderColumn", "Heading level %1").arg(level) : QString();
    }
    int headingLevel() const
    {
        const ReaderMark* mark = found();
        // Taken from the mark's first block alone; 0 means no heading.
        return mark ? column_->part(part_).document->findBlockByNumber(mark->firstBlock).blockFormat().headingLevel() : 0;
    }

    // The links in the block's text, made once asked for.
    const std::vector<QAccessible::Id>& links() const
    {
        const ReaderMark* mark = found();
        // A missing mark leaves linksMade_ unset, so a later call can still make the links.
        if (linksMade_ || !mark || mark->kind != ReaderMark::Kind::text)
            return links_;
        // Set even if no link turns up, so that a block without links is not searched again at
        // every question.
        linksMade_ = true;
        const QTextDocument& document = *column_->part(part_).document;
        const QTextBlock last = document.findBlockByNumber(mark->lastBlock);
        // Where the block after the last one begins, so a link starting here is no longer this
        // block's.
        const int end = last.position() + last.length();
        ReaderColumn::Place from{part_, document.findBlockByNumber(mark->firstBlock).position()};
        // ColumnBlocks::element() registers the block before handing it out, so the links get the
        // id it is already known by.
        const QAccessible::Id self = QAccessible::uniqueId(const_cast<BlockElement*>(this));
        // The search runs on through the column and does not stop at the block. In a block from
        // 100 up to 150, a link at 110 is taken, and one at 160 ends the loop.
        while (const std::optional<ColumnLinks::Link> link = ColumnLinks::after(*column_, from)) {
            if (link->span.from.part != part_ || link->span.from.position >= end)
                break;
            links_.push_back(QAccessible::registerAccessibleInterface(new LinkElement(column_, self, *link)));
            from = link->span.to;
        }
        return links_;
    }

    std::size_t part_;
    std::size_t mark_;
    // Mutable, with links_, because the const questions about children are what fills them.
    mutable bool linksMade_ = false;
    mutable std::vector<QAccessible::Id> links_;
};

}  // namespace

// Flattens parts and marks into reading order: with 3 marks in the first part, index 3 is the
// second part's first mark.
std::vector<ColumnBlocks::Block> ColumnBlocks::blocks() const
{
    std::vector<Block> found;
    for (std::size_t part = 0; part < column_->placedParts(); ++part)
        for (std::size_t mark = 0; mark < column_->part(part).marks.size(); ++mark)
            found.push_back({part, mark});
    return found;
}

// Must count exactly what blocks() lists, since element() checks an index here and then uses it
// there.
int ColumnBlocks::count() const
{
    int count = 0;
    for (std::size_t part = 0; part < column_->placedParts(); ++part)
        count += int(column_->part(part).marks.size());
    return count;
}

// Gives the element at an index, reusing the registered one while the part there still has the
// document it was made for.
QAccessibleInterface* ColumnBlocks::element(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    const Block block = blocks()[std::size_t(index)];
    const QTextDocument* document = column_->part(block.part).document.get();
    // Elements may be asked for in any order; the entries skipped over keep id 0, which means not
    // made yet.
    if (made_.size() <= std::size_t(index))
        made_.resize(std::size_t(index) + 1);
    Made& made = made_[std::size_t(index)];
    // The document's address is only compared, never followed, as that document may be gone.
    if (made.id != 0 && made.document == document)
        return QAccessible::accessibleInterface(made.id);
    if (made.id != 0)
        QAccessible::deleteAccessibleInterface(made.id);
    auto* element = new BlockElement(column_, block.part, block.mark);
    // Registering hands the element to Qt, so from here on it is released by its id and not with
    // delete.
    made = {QAccessible::registerAccessibleInterface(element), document};
    return element;
}

// Looks only among elements already made, so anything else, a link element included, gives -1.
int ColumnBlocks::indexOf(const QAccessibleInterface* element) const
{
    for (std::size_t i = 0; i < made_.size(); ++i)
        if (made_[i].id != 0 && QAccessible::accessibleInterface(made_[i].id) == element)
            return int(i);
    return -1;
}

// Dropping made_ alone would leave the elements in Qt's registry, holding a column they no longer
// belong to.
ColumnBlocks::~ColumnBlocks()
{
    for (const Made& made : made_)
        if (made.id != 0)
            QAccessible::deleteAccessibleInterface(made.id);
}

}  // namespace pennwick
