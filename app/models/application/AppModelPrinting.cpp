/*
 * Prints the open note in two stages: makePrintedNote gathers the title, blocks and pictures, then
 * the printer lays them out. The printing_ task doubles as the busy mark, so a second command is
 * ignored until the first ends, and printingChanged is emitted when it is set and when it is
 * cleared.
 */
#include "app/models/application/AppModel.h"

#include "app/models/note-printing/PrintedNote.h"
#include "core/markdown/ImageReference.h"
#include "platform/execution/RunOn.h"

namespace pennwick {

void AppModel::print(PrintWay way)
{
    if (!openPath() || printing_)
        return;
    printing_ = AsyncTask::start([this, way, lifetime = lifetime_](CancelToken cancel) -> QCoro::Task<void> {
        if (lifetime.isCancelled())
            co_return;
        auto printed = co_await makePrintedNote(cancel);
        if (cancel.isCancelled())
            co_return;
        // makePrintedNote has just confirmed that its document is still the open one, and nothing
        // waits in between, so the document and the prepared blocks belong together.
        if (printed && environment_.printer)
            environment_.printer->print(*openNote_->state().document(), *printed, way);
        printing_.reset();
        emit printingChanged();
    });
    emit printingChanged();
}

QCoro::Task<std::optional<PrintedNote>> AppModel::makePrintedNote(CancelToken cancel)
{
    const auto path = openPath();
    if (!path)
        co_return std::nullopt;
    // Holding the document keeps it alive through the waits, so the pointer comparison at the end
    // cannot match a new document at a reused address.
    const std::shared_ptr<NoteDocument> document = openNote_->state().sharedDocument();
    const QString text = document->text();
    const WikiTargets targets = library_->wikiTargets();
    const std::shared_ptr<PictureStore> pictures = environment_.pictures;
    const std::shared_ptr<FolderPort> port = project_->port();

    PrintedNote printed;
    printed.title = path->title();
    printed.face = looks().readingFont;
    // The lambda refers to locals of this coroutine, which stay alive because it is suspended
    // until the parsing ends.
    printed.blocks =
        co_await runOn(concurrentExecutor(), [&] { return MarkdownBlock::blocks(text, path->folder, &targets); });

    if (port) {
        for (const auto& block : printed.blocks) {
            const MarkdownImage* image = block.kind.image();
            // A picture used twice in the note is fetched once.
            if (!image || !image->file || printed.images.contains(*image->file))
                continue;
            const ImageFile& file = *image->file;
            if (pictures) {
                // The lookup, the thumbnail and the store use the same pixel size, so a later
                // print can find the stored picture.
                if (auto cached = pictures->image(file, NotePrinting::imagePixels())) {
                    printed.images.add(file, std::move(*cached));
                    continue;
                }
            }
            const ImageThumbnail thumbnail = co_await port->thumbnail(file, NotePrinting::imagePixels());
            if (thumbnail.kind() != ImageThumbnail::Kind::image)
                continue;  // printed as a block without its picture
            if (pictures)
                pictures->store(thumbnail.picture(), file, NotePrinting::imagePixels());
            printed.images.add(file, thumbnail.picture());
        }
    }

    if (cancel.isCancelled())
        co_return std::nullopt;
    // Another note was chosen meanwhile: nothing is printed, the command can be given again.
    if (!openPath() || openNote_->state().sharedDocument() != document)
        co_return std::nullopt;
    co_return printed;
}

}  // namespace pennwick
