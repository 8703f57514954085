/*
 * Makes a printable note from plain text, reading its blocks as in the root folder, and fixes the
 * width for decoding pictures.
 */
#include "app/models/note-printing/PrintedNote.h"

#include "core/markdown/ImageReference.h"

namespace pennwick {

PrintedNote PrintedNote::fromText(QString title, QStringView text)
{
    return {std::move(title), MarkdownBlock::blocks(text, FolderPath::root()), {}, NoteFont::system};
}

int NotePrinting::imagePixels()
{
    static const int pixels = int(ImageDecoding::pixelWidth(768, 2));
    return pixels;
}

}  // namespace pennwick
