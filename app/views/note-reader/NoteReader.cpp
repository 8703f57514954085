#include "app/views/note-reader/NoteReader.h"

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/ReaderView.h"
#include "app/views/note-reader/ReadingDisposal.h"
#include "app/views/note-view/NoteImages.h"
#include "app/models/project-models/Project.h"
#include "kit/ui/symbols/Symbols.h"
#include "platform/execution/AsyncTask.h"
#include "platform/execution/WorkerPool.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <future>
#include <utility>

namespace pennwick {

namespace {

// More text than the first screens of a tall window hold.
constexpr qsizetype firstScreensUnits = 16'000;

// What one slice of a long note's rest may take of the GUI thread, composing and laying
// out, and the pieces the first slice tries.
constexpr double sliceMilliseconds = 12;
constexpr std::size_t firstSlicePieces = 64;

// Notes at least this long are read in a first part beside the whole.
constexpr qsizetype partFromUnits = 4 * firstScreensUnits;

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

QString resourceName(const ReadingPiece::ID& id)
{
    return QStringLiteral("pennwick-picture:%1-%2").arg(id.block).arg(id.part);
}

}  // namespace

NoteReader::NoteReader(NoteDocument* document, Project* project, std::shared_ptr<NoteImages> images,
                       Handlers handlers, QWidget* parent)
    : QWidget(parent), document_(document), project_(project), images_(std::move(images)),
      handlers_(std::move(handlers))
{
    pages_ = new QStackedLayout(this);
    nothing_ = new QWidget(this);
    empty_ = emptyPlaceholder(this, EditorColours::from(palette()).secondary);
    view_ = new ReaderView(this);
    // The pane takes the focus for its text, so that the keys scroll and reach its links.
    setFocusProxy(view_);
    pages_->addWidget(nothing_);
    pages_->addWidget(empty_);
    pages_->addWidget(view_);
    pages_->setCurrentWidget(nothing_);

    connect(view_, &ReaderView::linkClicked, this, &NoteReader::openLink);
    connect(view_, &ReaderView::taskClicked, this, [this](std::int64_t number) {
        if (handlers_.toggleTask)
            handlers_.toggleTask(number, view_->reading().tasks, view_->reading().reach);
    });
    connect(view_, &ReaderView::viewChanged, this, &NoteReader::updatePictures);
    sliceTimer_ = new QTimer(this);
    sliceTimer_->setSingleShot(true);
    sliceTimer_->setInterval(0);
    connect(sliceTimer_, &QTimer::timeout, this, &NoteReader::composeSlice);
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
    // The view outlives this body; what it says while it goes would reach members already gone.
    view_->disconnect(this);
    // The threads still reading for it stop at their next step: no generation is 0.
    latest_->store(0);
    ReadingDisposal::dispose(std::move(rest_));
    for (auto& [id, load] : pictures_)
        if (load.task)
            load.task->cancel();
}

void NoteReader::setFolder(const FolderPath& folder)
{
    if (version_.folder == folder)
        return;
    version_.folder = folder;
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

void NoteReader::setTextSize(TextSize size)
{
    if (version_.size == size)
        return;
    version_.size = size;
    versionMayHaveChanged();
}

void NoteReader::setFace(NoteFont face)
{
    if (version_.font == face)
        return;
    version_.font = face;
    versionMayHaveChanged();
}

void NoteReader::setEditing(NoteEditing editing)
{
    editing_ = editing;
    view_->setTasksEnabled(editing == NoteEditing::editable);
}

bool NoteReader::showsEmptyPlaceholder() const
{
    return pages_->currentWidget() == empty_;
}

ReaderStyle NoteReader::readerStyle() const
{
    return ReaderStyle{version_.size, version_.font, EditorColours::from(palette())};
}

void NoteReader::versionMayHaveChanged()
{
    // Several inputs often change together; one reading serves them all.
    if (loaded_ == false && generation_ > 0)
        return;
    loaded_ = false;
    ++generation_;
    // The rest of the old reading is not wanted any more; its first part stays on screen
    // until the new reading comes.
    ReadingDisposal::dispose(std::move(rest_));
    if (sliceTimer_)
        sliceTimer_->stop();
    QMetaObject::invokeMethod(this, &NoteReader::load, Qt::QueuedConnection);
}

void NoteReader::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    const std::uint64_t generation = generation_;
    QString text = document_ ? document_->text() : QString();
    ReadingVersion version = version_;
    ReaderStyle style = readerStyle();
    QThread* home = thread();
    QPointer<NoteReader> self(this);
    std::shared_ptr<std::atomic<std::uint64_t>> latest = latest_;
    latest->store(generation);
    const auto post = [self, generation, home](ComposedReading composed, bool firstScreens) {
        composed.firstScreens = firstScreens;
        composed.document->moveToThread(home);
        auto shared = std::make_shared<ComposedReading>(std::move(composed));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shared, generation] {
                // A reading nobody is left to show is destroyed as any other that went.
                if (self)
                    self->adopt(std::move(*shared), generation);
                else
                    ReadingDisposal::dispose(std::move(*shared));
            },
            Qt::QueuedConnection);
    };
    const auto postRest = [self, generation](std::shared_ptr<const Reading> rest, std::size_t kept,
                                             std::optional<qsizetype> reach) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, rest = std::move(rest), kept, reach, generation]() mutable {
                if (self)
                    self->continueWith(std::move(rest), kept, reach, generation);
                else
                    ReadingDisposal::dispose(std::move(rest));
            },
            Qt::QueuedConnection);
    };
    const auto read = [version](QStringView part) {
        return Reading::make(part, version.folder, version.targets.get(), version.size, version.font);
    };
    // A long note shows its first screens, read on their own, while the whole is read.
    // What the whole shows the same of them stays; the rest is added to it on screen a
    // slice at a time, each laid out as it comes, where a new document would be laid out
    // again from its start.
    const qsizetype head = Reading::headEnd(text, firstScreensUnits);
    if (head == text.size()) {
        workerPool().start([latest, generation, text = std::move(text), style, post, read] {
            if (latest->load() != generation)
                return;
            post(ReaderComposer::compose(read(text), style), false);
        });
        return;
    }
    // A very long note takes a while to read whole, and the window would wait idle
    // meanwhile: a first part of it, read beside the whole in less time, is added to the
    // first screens until the whole comes, which then keeps what the two read the same.
    workerPool().start([latest, generation, text = std::move(text), style, post, postRest, read, head] {
        if (latest->load() != generation)
            return;
        auto first = std::make_shared<const Reading>(read(QStringView(text).first(head)));
        ComposedReading firstScreens = ReaderComposer::compose(*first, style);
        firstScreens.reach = head;
        post(std::move(firstScreens), true);
        if (latest->load() != generation)
            return;
        // The whole keeps what it reads the same of the pieces on screen by then: the first
        // screens', or the part's when the part was sent. Compared here, the pieces cost the
        // window's thread nothing.
        const auto postWhole = [=](Reading whole, const Reading* partShown) {
            if (const std::size_t kept = Reading::sharedPieces(*first, whole); kept > 0) {
                const std::size_t shown = partShown ? Reading::sharedPieces(*partShown, whole) : kept;
                postRest(std::make_shared<const Reading>(std::move(whole)), shown, std::nullopt);
            } else {
                post(ReaderComposer::compose(whole, style), false);
            }
        };
        const qsizetype part =
            text.size() >= partFromUnits ? Reading::headEnd(text, text.size() * 2 / 5) : text.size();
        if (part == text.size()) {
            postWhole(read(text), nullptr);
            return;
        }
        // The whole is read on a thread of its own, begun once the first screens are on
        // their way so as not to slow them, and handed over only after the part: the
        // window always takes the first screens, the part and the whole in this order.
        auto partPosted = std::make_shared<std::promise<std::shared_ptr<const Reading>>>();
        workerPool().start(
            [latest, generation, text, read, postWhole, partDone = partPosted->get_future().share()] {
                std::optional<Reading> whole;
                if (latest->load() == generation)
                    whole = read(text);
                const std::shared_ptr<const Reading>& partSent = partDone.get();
                if (whole && latest->load() == generation)
                    postWhole(std::move(*whole), partSent.get());
            });
        auto partly = std::make_shared<const Reading>(read(QStringView(text).first(part)));
        std::shared_ptr<const Reading> sent;
        if (const std::size_t kept = Reading::sharedPieces(*first, *partly); kept > 0 && latest->load() == generation) {
            sent = partly;
            postRest(std::move(partly), kept, part);
        }
        partPosted->set_value(std::move(sent));
    });
}

void NoteReader::continueWith(std::shared_ptr<const Reading> rest, std::size_t kept, std::optional<qsizetype> reach,
                              std::uint64_t generation)
{
    // Only onto the first screens of the same reading, and a part of the note only until
    // the whole is there.
    if (generation != generation_ || !view_->reading().firstScreens || (rest_ && restIsWhole_)) {
        ReadingDisposal::dispose(std::move(rest));
        return;
    }
    // After the part, the pieces on screen are the part's first ones (those of the first
    // screens were read the same by it), and `kept` counts those of all the part's that the
    // whole reads the same.
    const std::size_t keep = rest_ ? std::min(kept, view_->reading().marks.size()) : kept;
    // Pictures of the pieces composed again get their blocks anew.
    const std::vector<ReaderMark>& marks = view_->reading().marks;
    for (std::size_t i = keep; i < marks.size(); ++i) {
        if (const auto it = pictures_.find(marks[i].id); it != pictures_.end()) {
            if (it->second.task)
                it->second.task->cancel();
            pictures_.erase(it);
        }
        decoded_.erase(marks[i].id);
    }
    view_->keepPieces(keep, rest->tasks, reach);
    const bool slicing = rest_ != nullptr;
    ReadingDisposal::dispose(std::exchange(rest_, std::move(rest)));
    restIsWhole_ = !reach;
    // The first slice at once; the whole, after the part, in the next turn at the earliest,
    // so that what it let go of is not added to in the same one.
    if (!slicing) {
        slicePieces_ = firstSlicePieces;
        composeSlice();
    } else if (!sliceTimer_->isActive()) {
        sliceTimer_->start();
    }
}

void NoteReader::composeSlice()
{
    if (!rest_)
        return;
    QElapsedTimer clock;
    clock.start();
    view_->extendReading(*rest_, view_->reading().marks.size() + slicePieces_, restIsWhole_);
    // The next slice as long as this one would have had to be to take its time, but never
    // more than twice or less than half as long.
    const double took = std::max(0.1, double(clock.nsecsElapsed()) / 1e6);
    const double scale = std::clamp(sliceMilliseconds / took, 0.5, 2.0);
    slicePieces_ = std::max<std::size_t>(1, std::size_t(double(slicePieces_) * scale));
    updatePictures();
    if (view_->reading().marks.size() >= rest_->pieces.size()) {
        // A part of the note, all added, waits for the whole.
        if (!restIsWhole_)
            return;
        ReadingDisposal::dispose(std::move(rest_));
        emit readingShown();
        return;
    }
    // A timer, not a posted call: the window's own timers and input come between slices.
    sliceTimer_->start();
}

void NoteReader::adopt(ComposedReading reading, std::uint64_t generation)
{
    // A reading made for an older version is dropped; a newer one is on its way.
    if (generation != generation_) {
        ReadingDisposal::dispose(std::move(reading));
        return;
    }
    for (auto& [id, load] : pictures_)
        if (load.task)
            load.task->cancel();
    pictures_.clear();
    decoded_.clear();
    ReadingDisposal::dispose(std::move(rest_));
    sliceTimer_->stop();
    hasReading_ = true;
    const bool empty = reading.isEmpty;
    view_->showReading(std::move(reading), readerStyle());
    view_->setTasksEnabled(editing_ == NoteEditing::editable);
    pages_->setCurrentWidget(empty ? empty_ : static_cast<QWidget*>(view_));
    updatePictures();
    emit readingShown();
}

void NoteReader::updatePictures()
{
    if (!hasReading_ || !view_->document())
        return;
    const double width = view_->pictureWidth();
    const double scale = devicePixelRatioF();
    for (const ReaderMark* mark : view_->visibleMarks()) {
        if (mark->kind != ReaderMark::Kind::picture || !mark->image)
            continue;
        const std::optional<PictureBlock::Request> request = PictureBlock::request(*mark->image, width, scale);
        if (!mark->image->file) {
            if (view_->pictureLook(mark->id) == PictureBlock::Look::pending)
                showPlaceholder(*mark, PictureBlock::Look::placeholder);
            continue;
        }
        PictureLoad& load = pictures_[mark->id];
        if (load.request == request) {
            // The same decoding fits a column that changed within its bucket.
            if (const auto it = decoded_.find(mark->id); it != decoded_.end())
                showDecoded(*mark, it->second);
            continue;
        }
        if (load.task)
            load.task->cancel();
        load.task.reset();
        load.request = request;
        if (!request)
            continue;
        if (images_) {
            const QImage cached = images_->image(request->file, request->pixels);
            if (!cached.isNull()) {
                showDecoded(*mark, cached);
                continue;
            }
        }
        const std::shared_ptr<FolderPort> port = project_ ? project_->port() : nullptr;
        if (!port)
            continue;
        QPointer<NoteReader> self(this);
        const ReadingPiece::ID id = mark->id;
        const PictureBlock::Request wanted = *request;
        std::shared_ptr<NoteImages> images = images_;
        load.task = AsyncTask::start([self, id, wanted, port, images](CancelToken token) -> QCoro::Task<void> {
            const ImageThumbnail answer = co_await port->thumbnail(wanted.file, wanted.pixels);
            // A decoded picture serves the next reader even when this one no longer wants it.
            if (answer.kind() == ImageThumbnail::Kind::image && images)
                images->store(answer.picture(), wanted.file, wanted.pixels);
            if (token.isCancelled() || !self)
                co_return;
            for (const ReaderMark& m : self->view_->reading().marks) {
                if (m.id != id || m.kind != ReaderMark::Kind::picture)
                    continue;
                switch (answer.kind()) {
                case ImageThumbnail::Kind::image: self->showDecoded(m, answer.picture()); break;
                case ImageThumbnail::Kind::cloudOnly: self->showPlaceholder(m, PictureBlock::Look::cloudOnly); break;
                case ImageThumbnail::Kind::unreadable: self->showPlaceholder(m, PictureBlock::Look::placeholder); break;
                }
            }
        });
    }
}

void NoteReader::showDecoded(const ReaderMark& mark, const QImage& image)
{
    QTextDocument* document = view_->document();
    const QSizeF size = PictureBlock::shownSize(view_->pictureWidth() - mark.indent, image.size());
    const QString name = resourceName(mark.id);
    const auto known = decoded_.find(mark.id);
    const QVariant shown = document->resource(QTextDocument::ImageResource, QUrl(name));
    if (known != decoded_.end() && known->second.cacheKey() == image.cacheKey() && shown.isValid()
        && shown.value<QImage>().deviceIndependentSize() == size)
        return;
    decoded_[mark.id] = image;
    document->addResource(QTextDocument::ImageResource, QUrl(name),
                          PictureBlock::rounded(image, size, devicePixelRatioF()));
    ReaderComposer::showPicture(*document, mark, name, size);
    view_->setPictureLook(mark.id, PictureBlock::Look::picture);
}

void NoteReader::showPlaceholder(const ReaderMark& mark, PictureBlock::Look look)
{
    ReaderComposer::showPicturePlaceholder(*view_->document(), mark, view_->readerStyle(), PictureBlock::label(*mark.image));
    view_->setPictureLook(mark.id, look);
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
