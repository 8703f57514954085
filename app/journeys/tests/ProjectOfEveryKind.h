#pragma once

#include "app/journeys/tests/Journey.h"

#include <vector>

namespace pennwick::journeys {

// A small project with a note of every kind a real folder holds: plain notes in folders,
// tasks, links between notes, pictures of many shapes, CR LF line ends, bytes that are
// not UTF-8, a large note and a note in the Trash.
inline std::vector<ProjectFile> projectOfEveryKind()
{
    const auto text = [](const char* path, const char* bytes) {
        return ProjectFile{QString::fromUtf8(path), QByteArray(bytes)};
    };
    QByteArray large;
    large.reserve(1 << 20);
    for (int line = 0; large.size() < (1 << 20); ++line)
        large += "Line " + QByteArray::number(line) + " of a long note, with **bold** and a [link](Trip.md).\n";
    return {
        text("Trip.md", "# Trip\n\nPack light.\n\n- [ ] passport\n- [x] tickets\n\nSee [plans](Work/Plans.md).\n"),
        text("Work/Plans.md", "# Plans\n\nShip it. Back to the [trip](../Trip.md).\n"),
        text("Work/Ideas.md", "# Ideas\n\nA boat.\n"),
        text("Work/Archive/Old plans.md", "# Old plans\n\nDone.\n"),
        text("Pictures/Wide.md", "# Wide\n\n![wide](Attachments/wide.png)\n\nAfter the picture.\n"),
        ProjectFile{QStringLiteral("Pictures/Attachments/wide.png"), png(800, 90)},
        text("Pictures/Small.md", "# Small\n\n![small](Attachments/small.png) and text beside it.\n"),
        ProjectFile{QStringLiteral("Pictures/Attachments/small.png"), png(16, 16)},
        text("Pictures/Missing.md", "# Missing\n\n![gone](Attachments/gone.png)\n"),
        text("Windows.md", "# Windows\r\n\r\nWritten on another system.\r\n- [ ] reboot\r\n"),
        text("Latin.md", "# Caf\xe9\n\nNot UTF-8: na\xefve.\n"),
        ProjectFile{QStringLiteral("Large.md"), large},
        text(".trash/Gone.md", "# Gone\n\nThrown away.\n"),
    };
}

// A note of the project above with a picture taller than the pane.
inline ProjectFile tallPictureNote() { return {QStringLiteral("Tall.md"), "# Tall\n\n![tall](Attachments/tall.png)\n"}; }
inline ProjectFile tallPicture() { return {QStringLiteral("Attachments/tall.png"), png(1000, 1000)}; }

}  // namespace pennwick::journeys
