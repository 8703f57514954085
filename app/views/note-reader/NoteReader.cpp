#include "app/views/note-reader/NoteReader.h"

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/ColumnCodeButtons.h"
#include "app/views/note-reader/ColumnPictures.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReadingParts.h"
#include "core/project-model/Paths.h"
#include "kit/ui/symbols/Symbols.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace pennwick {

namespace {

QWidget* emptyPlaceholder(QWidget* parent, const QColor& secondary)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(8);

    auto* symbol = new QLabel(page);
    const int side = 44;
    const double scale = parent->devicePixelRatioF();
    QPixmap pixmap(QSize(side, side) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paintSymbol(p, u"book", QRectF(0, 0, side, side), secondary);
    }
    symbol->setPixmap(pixmap);
    symbol->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(QCoreApplication::translate("NoteReader", "Nothing to read yet"), page);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    auto* description = new QLabel(
        QCoreApplication::translate("NoteReader", "This note is empty. Choose Edit to write in it."), page);
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    QPalette palette = description->palette();
    palette.setColor(QPalette::WindowText, secondary);
    description->setPalette(palette);

    column->addWidget(symbol);
    column->addWidget(title);
    column->addWidget(description);
    return page;
}

}  // namespace

NoteReader::NoteReader(NoteDocument* document, Project* project, std::shared_ptr<NoteImages> images,
                       Handlers handlers, QWidget* parent)
    : QWidget(parent), document_(document), handlers_(std::move(handlers))
{
    pages_ = new QStackedLayout(this);
    empty_ = emptyPlaceholder(this, EditorColours::from(palette()).secondary);
    column_ = new ReaderColumn(this);
    // The pane's tint shows through, as it does behind the editor.
    column_->viewport()->setAutoFillBackground(false);
    column_->setAutoFillBackground(false);
    QPalette transparent = column_->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    column_->setPalette(transparent);
    parts_ = new ReadingParts(column_);
    pictures_ = new ColumnPictures(column_, project, std::move(images));
    codeButtons_ = new ColumnCodeButtons(column_);
    // The pane takes the focus for its text, so that the keys scroll and reach its links.
    setFocusProxy(column_);
    pages_->addWidget(empty_);
    pages_->addWidget(column_);
    // Until the first reading comes, the column is empty and shows nothing; it is on screen
    // from the start so that it has its width before anything is laid out for it.
    pages_->setCurrentWidget(column_);

    connect(column_, &ReaderColumn::linkClicked, this, &NoteReader::openLink);
    connect(column_, &ReaderColumn::taskClicked, this, [this](std::int64_t number) {
        if (handlers_.toggleTask)
            handlers_.toggleTask(number, column_->placedTasks(), column_->placedReach());
    });
    connect(column_, &ReaderColumn::partsPlaced, this, &NoteReader::partsPlaced);
    // Parts laid out at another width are wrong at this one: the note is read again, the
    // old parts shown until the new ones come.
    connect(column_, &ReaderColumn::documentWidthChanged, this, [this] {
        if (loaded_)
            read();
    });
    if (document_) {
        version_.reloads = document_->reloads();
        connect(document_, &NoteDocument::reloadsChanged, this, [this] {
            ReadingVersion next = version_;
            next.reloads = document_->reloads();
            if (!(next == version_)) {
                version_ = std::move(next);
                versionMayHaveChanged();
            }
        });
    }
    versionMayHaveChanged();
}

NoteReader::~NoteReader()
{
    // The column outlives this body; what it says while it goes would reach members already gone.
    column_->disconnect(this);
}

void NoteReader::setFolder(const FolderPath& folder)
{
    if (*version_.folder == folder)
        return;
    version_.folder = std::make_shared<const FolderPath>(folder);
    versionMayHaveChanged();
}

void NoteReader::setTargets(std::shared_ptr<const WikiTargets> targets)
{
    ReadingVersion next = version_;
    next.targets = std::move(targets);
    const bool changed = !(next == version_);
    version_ = std::move(next);
    if (changed)
        versionMayHaveChanged();
}

void NoteReader::setLooks(const NoteTextLooks& looks)
{
    if (version_.size == looks.noteSize && version_.font == looks.readingFont)
        return;
    version_.size = looks.noteSize;
    version_.font = looks.readingFont;
    versionMayHaveChanged();
}

void NoteReader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The reading's colours are set into its parts when they are made: a new palette (the
    // desktop turned dark) needs the note read again in it.
    if (event->type() == QEvent::PaletteChange && asked_)
        versionMayHaveChanged();
}

void NoteReader::setEditing(NoteEditing editing)
{
    editing_ = editing;
    column_->setTasksEnabled(editing == NoteEditing::editable);
}

bool NoteReader::showsEmptyPlaceholder() const
{
    return pages_->currentWidget() == empty_;
}

bool NoteReader::isWhole() const
{
    return loaded_ && parts_->isWhole();
}

ReaderStyle NoteReader::readerStyle() const
{
    return ReaderStyle{version_.size, version_.font, EditorColours::from(palette())};
}

void NoteReader::versionMayHaveChanged()
{
    // Several inputs often change together; one reading serves them all.
    if (!loaded_ && asked_)
        return;
    loaded_ = false;
    asked_ = true;
    QMetaObject::invokeMethod(this, &NoteReader::load, Qt::QueuedConnection);
}

void NoteReader::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // Breaks become "\n" on the reading's own thread: copying a long note here would hold
    // the window.
    text_ = document_ ? document_->sharedTextInBlocks() : QString();
    read();
}

void NoteReader::read()
{
    // Laid out at a width the column does not have yet, every part would be laid out again
    // once it has it; the column says when it gets one.
    if (!column_->testAttribute(Qt::WA_Resized))
        return;
    parts_->read(text_, version_, readerStyle());
}

void NoteReader::partsPlaced()
{
    // The first parts decide what the pane shows: the column once any has text, the
    // placeholder once the whole note read has none.
    bool empty = true;
    for (std::size_t i = 0; i < column_->placedParts() && empty; ++i)
        empty = column_->part(i).isEmpty;
    if (!empty || column_->isWhole()) {
        hasReading_ = true;
        pages_->setCurrentWidget(empty ? empty_ : static_cast<QWidget*>(column_));
    }
    if (parts_->isWhole())
        emit readingShown();
}

void NoteReader::openLink(const QUrl& url)
{
    if (!handlers_.follow)
        return;
    switch (handlers_.follow(url).kind()) {
    case LinkOpening::Kind::outside:
        if (handlers_.openOutside)
            handlers_.openOutside(url);
        else
            QDesktopServices::openUrl(url);
        break;
    case LinkOpening::Kind::unavailable:
        if (handlers_.beep)
            handlers_.beep();
        else
            QApplication::beep();
        break;
    case LinkOpening::Kind::ignored:
    case LinkOpening::Kind::note: break;
    }
}

}  // namespace pennwick

#include "moc_NoteReader.cpp"
