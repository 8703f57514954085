/*
 * Stores a picture given for a note, and makes small versions of stored pictures. Each public
 * coroutine wraps a plain member function in a closure and awaits it on an executor: storing takes
 * the folder's own executor, decoding a concurrent one. Storing prepares the bytes, checks their
 * size, makes the folder, creates the file, and then tells listeners what the folder holds now.
 * Decoding turns whatever goes wrong into an unreadable thumbnail instead of an error.
 */
#include "app/models/project-folder/ProjectFolder.h"

#include "app/models/project-folder/PreparedImage.h"
#include "app/models/project-folder/RootedPaths.h"
#include "core/markdown/ImageAttachment.h"
#include "core/markdown/ImageReference.h"
#include "platform/execution/RunOn.h"

#include <QFile>

namespace pennwick {

PortWrite<QString> ProjectFolder::addImage(NewImage image, NotePath note, CancelToken)
{
    // Keeps the project alive while the work runs. The closure captures by reference, which holds
    // because the parameters live in the coroutine's frame until the await is over.
    const auto self = shared_from_this();
    const auto work = [&] { return storeImage(image, note); };
    co_return co_await runOn(*executor_, work);
}

Expected<QString, WriteFailure> ProjectFolder::storeImage(const NewImage& image, const NotePath& note)
{
    const auto prepared = preparedImage(image.source, *codec_);
    if (!prepared)
        return Unexpected(WriteFailures::from(prepared.error()));
    // Checked before the folder is made, so that a refused picture leaves no empty folder behind.
    if (auto size = ImageAttachment::checkBytes(prepared->bytes.size()); !size)
        return Unexpected(size.error());

    // Only the Attachments folder itself is made: a note whose folder has gone must not
    // bring that folder back for one picture.
    const FolderPath folder = ImageAttachment::folder(note.folder);
    if (auto made = rooted_->makeFolder(rooted(folder)); !made) {
        // Making the folder also fails when it is already there, which is no obstacle; anything
        // but a directory in its place is.
        const auto facts = rooted_->facts(rooted(folder));
        if (!facts || !facts->isDirectory)
            return Unexpected(WriteFailures::from(made.error()));
    }
    const QString name = ImageAttachment::filename(prepared->extension);
    if (auto stored = rooted_->createFile(rooted(ImageFile(folder, name)), prepared->bytes); !stored)
        return Unexpected(WriteFailures::from(stored.error()));

    // The picture is stored by now, so a folder that cannot be read costs the event and not the
    // result.
    if (auto contents = reader_.readFolder(folder))
        broadcast({LibraryEvent::folderRead(folder, std::move(*contents))});
    return ImageAttachment::linkPath(name);
}

QCoro::Task<ImageThumbnail> ProjectFolder::thumbnail(ImageFile image, int pixels)
{
    // Pictures decode beside the folder's writes, several at once.
    const auto self = shared_from_this();
    const auto work = [&] { return decodeThumbnail(image, pixels); };
    co_return co_await runOn(concurrentExecutor(), work);
}

ImageThumbnail ProjectFolder::decodeThumbnail(const ImageFile& image, int pixels) const
{
    auto fd = rooted_->openForReading(rooted(image));
    if (!fd)
        return ImageThumbnail::unreadable();
    QFile file;
    // The descriptor stays with `fd`, which is declared before `file` and so closes it after
    // `file` has gone.
    if (!file.open(fd->get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return ImageThumbnail::unreadable();
    const auto probe = codec_->probe(file);
    // Probing has moved the position in the file, and the decoding must read it from its start.
    if (!probe || !file.seek(0))
        return ImageThumbnail::unreadable();
    const auto shown = probe->shown();
    if (shown.width < 1 || shown.height < 1 || !ImageDecoding::allowsSize(shown.width, shown.height))
        return ImageThumbnail::unreadable();
    auto decoded = codec_->decodeUpright(file, ImageDecoding::thumbnailPixels(pixels, shown.width, shown.height));
    if (!decoded)
        return ImageThumbnail::unreadable();
    return ImageThumbnail::image(std::move(*decoded));
}

}  // namespace pennwick
