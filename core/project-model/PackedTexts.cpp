#include "core/project-model/PackedTexts.h"

#include <algorithm>
#include <utility>

namespace pennwick {

namespace {

// A piece of `whole` that shares its array and counts as one more holder of it.
template <typename Text>
Text pieceOf(Text& whole, qsizetype from, qsizetype length)
{
    typename Text::DataPointer piece(whole.data_ptr());
    piece.ptr += from;
    piece.size = length;
    return Text(std::move(piece));
}

}  // namespace

void NotePreview::pack(std::vector<NoteEntry>& notes)
{
    if (notes.size() < 2)
        return;
    // Each piece is followed by a terminating zero, as text of its own would be.
    qsizetype nameLength = 0;
    qsizetype excerptLength = 0;
    for (const NoteEntry& note : notes) {
        nameLength += note.path.filename.size() + 1;
        // UTF-16 that UTF-8 cannot carry stays apart: its characters must stay aligned.
        if (!note.preview.utf16_)
            excerptLength += note.preview.bytes_.size() + 1;
    }

    QString names(nameLength, Qt::Uninitialized);
    QByteArray excerpts(excerptLength, Qt::Uninitialized);
    QChar* name = names.data();
    char* excerpt = excerpts.data();
    for (const NoteEntry& note : notes) {
        name = std::copy(note.path.filename.cbegin(), note.path.filename.cend(), name);
        *name++ = QChar(u'\0');
        if (!note.preview.utf16_) {
            excerpt = std::copy(note.preview.bytes_.cbegin(), note.preview.bytes_.cend(), excerpt);
            *excerpt++ = '\0';
        }
    }
    qsizetype nameAt = 0;
    qsizetype excerptAt = 0;
    for (NoteEntry& note : notes) {
        const qsizetype length = note.path.filename.size();
        note.path.filename = pieceOf(names, nameAt, length);
        nameAt += length + 1;
        if (!note.preview.utf16_) {
            const qsizetype bytes = note.preview.bytes_.size();
            // An empty excerpt stays without an array, as it was made.
            if (bytes > 0)
                note.preview.bytes_ = pieceOf(excerpts, excerptAt, bytes);
            excerptAt += bytes + 1;
        }
    }
}

void packTexts(std::vector<NoteEntry>& notes) { NotePreview::pack(notes); }

}  // namespace pennwick
