#pragma once

#include "app/models/note-document/OpenNote.h"
#include "core/project-model/Paths.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <vector>

namespace pennwick {

// Where the edits of notes that could not be saved go when the program has to end with
// no one to ask: each note's whole text written as a copy into `folder` (the home folder,
// where Save a Copy suggests it), under the note's file name or the first free one after
// it, so nothing there is written over. Each copy is logged with its path, so the user
// learns where it is. Gives back the notes whose copy could not be written either.
QCoro::Task<std::vector<NotePath>> keepUnsavedCopies(std::vector<OpenNote::NotSaved> notes, QString folder);

// The same for one note's bytes, written at once on the calling thread: for a program that
// ends with no event loop left to await a copy. False when the copy could not be written.
bool keepUnsavedCopyNow(const NotePath& note, const QByteArray& bytes, const QString& folder);

}  // namespace pennwick
