#pragma once

#include "app/models/note-printing/PrintedPictures.h"
#include "core/markdown/MarkdownBlock.h"
#include "core/preferences/PreferenceValues.h"

#include <QString>

#include <vector>

namespace pennwick {

// What printing and PDF export show of a note: its title, its blocks, the pictures that
// could be decoded, and the face of its text.
struct PrintedNote {
    QString title;
    std::vector<MarkdownBlock> blocks;
    PrintedPictures images;
    NoteFont face = NoteFont::system;

    // A note printed straight from its text: no pictures, the system face.
    static PrintedNote fromText(QString title, QStringView text);
};

namespace NotePrinting {
// The margin on every side of a printed page, in points.
inline constexpr double margin = 56;
// The width pictures are decoded at for printing: 768 points at twice the resolution.
int imagePixels();
}  // namespace NotePrinting

}  // namespace pennwick
