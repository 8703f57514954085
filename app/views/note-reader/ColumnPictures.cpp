/*
 * Keeps two records by piece id: loads_ holds what was asked for and what came back, shown_ what
 * the documents display. A scroll, a resize or a change of places runs update(), which compares
 * each picture mark near the viewport with its load and then shows it, takes it from the cache or
 * starts a decoding. A decoding ends in answered(), which stores the result and shows it if the
 * column still wants it. Changing a part can call for another update, so update() guards against
 * running inside itself.
 */
#include "app/views/note-reader/ColumnPictures.h"

#include "app/models/project-models/Project.h"
#include "app/views/note-reader/ColumnMarks.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-view/NoteImages.h"
#include "app/views/note-view/ScrollBarRoom.h"
#include "platform/execution/AsyncTask.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <utility>

namespace pennwick {

namespace {

// How far below the viewport pictures count as on screen, so that they start decoding a
// little before they scroll in.
constexpr double lookAhead = 400;

// Showing a picture moves what is below it and may bring other pictures on screen; they
// are looked at again this many times at most before the next scroll or part.
constexpr int passes = 4;

// The same name is used for the resource and for the image that refers to it, so each piece needs
// its own.
QString resourceName(const ReadingPiece::ID& id)
{
    return QStringLiteral("pennwick-picture:%1-%2").arg(id.block).arg(id.part);
}

}  // namespace

ColumnPictures::ColumnPictures(ReaderColumn* column, Project* project, std::shared_ptr<NoteImages> images)
    : QObject(column), column_(column), project_(project), images_(std::move(images)),
      shown_(std::make_shared<std::unordered_map<ReadingPiece::ID, Shown>>())
{
    // The callback shares ownership of the map instead of capturing this object, so the column can
    // still ask for looks after this object is gone.
    column->setPictureLooks([shown = shown_](const ReadingPiece::ID& id) {
        const auto it = shown->find(id);
        return it == shown->end() ? PictureBlock::Look::pending : it->second.look;
    });
    connect(column, &ReaderColumn::columnStarted, this, [this] {
        // The new column's documents show no picture yet. A decoding under way serves it
        // when it has the same picture; what was answered before comes again from the
        // cache or the folder.
        shown_->clear();
        // Only loads with a task still running are kept. Erasing the finished ones makes the next
        // update ask for them anew.
        for (auto it = loads_.begin(); it != loads_.end();)
            it = it->second.task && !it->second.task->isFinished() ? std::next(it) : loads_.erase(it);
    });
    connect(column, &ReaderColumn::placesChanged, this, &ColumnPictures::update);
    connect(column->verticalScrollBar(), &QScrollBar::valueChanged, this, &ColumnPictures::update);
    viewport_ = column->viewport();
    viewport_->installEventFilter(this);
}

ColumnPictures::~ColumnPictures()
{
    // Cancelling does not wait for the tasks; one that resumes later finds its token cancelled or
    // its guarded pointer null, and leaves.
    for (auto& [id, load] : loads_)
        if (load.task)
            load.task->cancel();
}

bool ColumnPictures::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == viewport_)
        update();
    // The resize is only observed and goes on to the viewport as usual.
    return QObject::eventFilter(watched, event);
}

PictureBlock::Look ColumnPictures::look(const ReadingPiece::ID& id) const
{
    const auto it = shown_->find(id);
    return it == shown_->end() ? PictureBlock::Look::pending : it->second.look;
}

void ColumnPictures::update()
{
    // Showing a picture changes its part and the scrolling, which ask for this again.
    if (updating_) {
        again_ = true;
        return;
    }
    updating_ = true;
    // Each pass clears the flag first, so it is set afterwards only if showing a picture asked for
    // another look. When nothing changed, one pass is enough; the limit stops pictures that keep
    // moving each other.
    for (int pass = 0; pass < passes; ++pass) {
        again_ = false;
        showPictures();
        if (!again_)
            break;
    }
    updating_ = false;
}

double ColumnPictures::width(std::size_t index) const
{
    const double laidOut = column_->part(index).document->textWidth();
    const double narrowest = narrowestViewportWidth(*column_);
    // The smaller of the two widths counts: a part laid out at 480 in a column 500 wide gives 480
    // less both margins. A document with no text width set reports a negative one, and then the
    // column's width decides alone. The result never goes below zero.
    return std::max(0.0, (laidOut > 0 ? std::min(narrowest, laidOut) : narrowest) - 2 * ReaderMetrics::margin);
}

void ColumnPictures::showPictures()
{
    if (!column_)
        return;
    const double top = column_->verticalScrollBar()->value();
    // With the scroll bar at 1000 and a viewport 800 high, marks between 1000 and 2200 are looked
    // at.
    const double bottom = top + column_->viewport()->height() + lookAhead;
    const double scale = column_->devicePixelRatioF();
    for (const ColumnMarks::Found& found : ColumnMarks::between(*column_, top, bottom)) {
        const ReaderMark& mark = *found.mark;
        if (mark.kind != ReaderMark::Kind::picture || !mark.image)
            continue;
        // Without a file there is nothing to decode, so the placeholder is shown straight away.
        // Its look is then no longer pending, which keeps later passes from changing the part
        // again.
        if (!mark.image->file) {
            if (look(mark.id) == PictureBlock::Look::pending)
                showPlaceholder(found.part, mark, PictureBlock::Look::placeholder);
            continue;
        }
        const std::optional<PictureBlock::Request> request =
            PictureBlock::request(*mark.image, width(found.part), scale);
        // A mark met for the first time gets an empty load here, with no request and a pending
        // answer.
        Load& load = loads_[mark.id];
        if (load.request == request) {
            // Answered already, or the same decoding fits a column that changed within its bucket.
            show(found.part, mark, load);
            continue;
        }
        // The picture is now wanted differently, so the older decoding is given up. The new
        // request is stored before its task starts, and answered() uses it to tell a late answer
        // to the old one apart.
        if (load.task)
            load.task->cancel();
        load = Load{request, nullptr, PictureBlock::Look::pending, QImage()};
        if (!request)
            continue;
        if (images_) {
            const QImage cached = images_->image(request->file, request->pixels);
            if (!cached.isNull()) {
                load.answer = PictureBlock::Look::picture;
                load.decoded = cached;
                show(found.part, mark, load);
                continue;
            }
        }
        const std::shared_ptr<FolderPort> port = project_ ? project_->port() : nullptr;
        if (!port)
            continue;
        // The task may outlive this object, so it holds a guarded pointer and its own copies of
        // the id, the request, the port and the cache.
        QPointer<ColumnPictures> self(this);
        const ReadingPiece::ID id = mark.id;
        const PictureBlock::Request wanted = *request;
        std::shared_ptr<NoteImages> images = images_;
        load.task = AsyncTask::start([self, id, wanted, port, images](CancelToken token) -> QCoro::Task<void> {
            const ImageThumbnail answer = co_await port->thumbnail(wanted.file, wanted.pixels);
            // A decoded picture serves the next column even when this one no longer wants it.
            if (answer.kind() == ImageThumbnail::Kind::image && images)
                images->store(answer.picture(), wanted.file, wanted.pixels);
            // This check comes after the wait and before self is used, since either may have
            // changed while the decoding ran.
            if (token.isCancelled() || !self)
                co_return;
            switch (answer.kind()) {
            case ImageThumbnail::Kind::image:
                self->answered(id, wanted, PictureBlock::Look::picture, answer.picture());
                break;
            case ImageThumbnail::Kind::cloudOnly: self->answered(id, wanted, PictureBlock::Look::cloudOnly, {}); break;
            case ImageThumbnail::Kind::unreadable: self->answered(id, wanted, PictureBlock::Look::placeholder, {}); break;
            }
        });
    }
}

void ColumnPictures::answered(const ReadingPiece::ID& id, const PictureBlock::Request& wanted,
                              PictureBlock::Look answer, const QImage& picture)
{
    const auto it = loads_.find(id);
    // An answer counts only if its request is still the current one for the piece; the load may
    // have been erased or replaced meanwhile.
    if (it == loads_.end() || it->second.request != wanted)
        return;
    // The answer is recorded before any check on showing it, so a picture that cannot be shown now
    // needs no second decoding later.
    it->second.answer = answer;
    it->second.decoded = picture;
    if (!column_)
        return;
    // Shown where the column still asks for this decoding; elsewhere the next update finds it.
    const std::optional<ColumnMarks::Found> found = ColumnMarks::find(*column_, id, ReaderMark::Kind::picture);
    if (!found || !found->mark->image
        || PictureBlock::request(*found->mark->image, width(found->part), column_->devicePixelRatioF()) != wanted)
        return;
    // Showing changes a part, which can run update() and replace or erase this load, so a copy is
    // passed on.
    const Load load = it->second;
    show(found->part, *found->mark, load);
}

void ColumnPictures::show(std::size_t part, const ReaderMark& mark, const Load& load)
{
    switch (load.answer) {
    case PictureBlock::Look::picture: showDecoded(part, mark, load.decoded); break;
    case PictureBlock::Look::placeholder:
    case PictureBlock::Look::cloudOnly:
        // A placeholder that already stands is left alone, as changing the part again would only
        // call for another update.
        if (look(mark.id) != load.answer)
            showPlaceholder(part, mark, load.answer);
        break;
    case PictureBlock::Look::pending: break;
    }
}

void ColumnPictures::showDecoded(std::size_t part, const ReaderMark& mark, const QImage& image)
{
    const QSizeF size = PictureBlock::shownSize(width(part) - mark.indent, image.size());
    Shown& shown = (*shown_)[mark.id];
    // The cache key identifies the image's data and stays the same for plain copies. The same
    // picture at the same size therefore ends here; otherwise each pass would change the part and
    // ask for the next one.
    if (shown.look == PictureBlock::Look::picture && shown.picture == image.cacheKey() && shown.size == size)
        return;
    // Recorded before the part changes, so that an update or a drawing set off by the change
    // already finds the picture as shown.
    shown = Shown{PictureBlock::Look::picture, image.cacheKey(), size};
    const QString name = resourceName(mark.id);
    const QImage drawn = PictureBlock::rounded(image, size, column_->devicePixelRatioF());
    column_->changePart(part, [&](QTextDocument& document) {
        // The resource is added before the image that names it, so the name can be resolved once
        // the document uses it. A new decoding replaces the old one under the same name.
        document.addResource(QTextDocument::ImageResource, QUrl(name), drawn);
        ReaderComposer::showPicture(document, mark, name, size);
    });
}

void ColumnPictures::showPlaceholder(std::size_t part, const ReaderMark& mark, PictureBlock::Look look)
{
    (*shown_)[mark.id] = Shown{look, 0, {}};
    const ReaderStyle style = column_->readerStyle();
    column_->changePart(part, [&](QTextDocument& document) {
        ReaderComposer::showPicturePlaceholder(document, mark, style, PictureBlock::label(*mark.image));
    });
}

}  // namespace pennwick

#include "moc_ColumnPictures.cpp"
