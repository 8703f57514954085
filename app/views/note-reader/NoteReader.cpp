#include "app/views/note-reader/NoteReader.h"

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/ReaderView.h"
#include "app/views/note-view/NoteImages.h"
#include "app/models/project-models/Project.h"
#include "kit/ui/symbols/Symbols.h"
#include "platform/execution/AsyncTask.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTextDocument>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace pennwick {

namespace {

// More text than the first screens of a tall window hold.
constexpr qsizetype firstScreensUnits = 16'000;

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
    // The old reading stays on screen until the new one comes.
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
    QThreadPool::globalInstance()->start([self, generation, latest, text = std::move(text),
                                          version = std::move(version), style, home] {
        const auto post = [&](ComposedReading composed, bool firstScreens, std::size_t sameAsShown) {
            composed.firstScreens = firstScreens;
            composed.document->moveToThread(home);
            auto shared = std::make_shared<ComposedReading>(std::move(composed));
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, shared, generation, sameAsShown] {
                    if (self)
                        self->adopt(std::move(*shared), generation, sameAsShown);
                },
                Qt::QueuedConnection);
        };
        const auto read = [&](QStringView part) {
            return Reading::make(part, version.folder, version.targets.get(), version.size, version.font);
        };
        // A long note shows its first screens, read on their own, while the whole is read
        // and composed here too, the whole document then taking their place. The window's
        // thread only lays it out, a slice at a time.
        const qsizetype head = Reading::headEnd(text, firstScreensUnits);
        if (head == text.size()) {
            post(ReaderComposer::compose(read(text), style), false, 0);
            return;
        }
        const Reading first = read(QStringView(text).first(head));
        ComposedReading firstScreens = ReaderComposer::compose(first, style);
        firstScreens.reach = head;
        post(std::move(firstScreens), true, 0);
        if (latest->load() != generation)
            return;
        const Reading whole = read(text);
        if (latest->load() != generation)
            return;
        ComposedReading composed = ReaderComposer::compose(whole, style);
        if (latest->load() != generation)
            return;
        post(std::move(composed), false, Reading::sharedPieces(first, whole));
    });
}

void NoteReader::adopt(ComposedReading reading, std::uint64_t generation, std::size_t sameAsShown)
{
    // A reading made for an older version is dropped; a newer one is on its way.
    if (generation != generation_)
        return;
    // The whole of a long note takes the place of its first screens; the pictures of what
    // they show the same keep their loads and looks.
    if (!view_->reading().firstScreens)
        sameAsShown = 0;
    const std::vector<ReaderMark>& shown = view_->reading().marks;
    sameAsShown = std::min(sameAsShown, shown.size());
    std::unordered_map<ReadingPiece::ID, PictureBlock::Look> looks;
    for (std::size_t i = 0; i < sameAsShown; ++i)
        if (shown[i].kind == ReaderMark::Kind::picture)
            looks.emplace(shown[i].id, view_->pictureLook(shown[i].id));
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (looks.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.task)
            it->second.task->cancel();
        decoded_.erase(it->first);
        it = pictures_.erase(it);
    }
    for (auto it = decoded_.begin(); it != decoded_.end();)
        it = looks.count(it->first) ? std::next(it) : decoded_.erase(it);
    hasReading_ = true;
    const bool empty = reading.isEmpty;
    view_->showReading(std::move(reading), readerStyle(), sameAsShown);
    view_->setTasksEnabled(editing_ == NoteEditing::editable);
    pages_->setCurrentWidget(empty ? empty_ : static_cast<QWidget*>(view_));
    for (std::size_t i = 0; i < sameAsShown; ++i) {
        const ReaderMark& mark = view_->reading().marks[i];
        const auto look = looks.find(mark.id);
        if (look == looks.end() || mark.kind != ReaderMark::Kind::picture)
            continue;
        if (look->second == PictureBlock::Look::picture) {
            if (const auto image = decoded_.find(mark.id); image != decoded_.end())
                showDecoded(mark, QImage(image->second));
        } else if (look->second != PictureBlock::Look::pending) {
            showPlaceholder(mark, look->second);
        }
    }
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
