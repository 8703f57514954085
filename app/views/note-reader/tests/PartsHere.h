#pragma once

// A note read into a reading column as the reader reads it, each part laid out on the
// test's own thread rather than the pool's, so that the column is whole at once.

#include "app/views/note-reader/tests/ColumnStyle.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReadingParts.h"
#include "app/views/note-reader/ReadingVersion.h"

#include <QThread>

#include <vector>

namespace pennwick::readertest {

// Part `k` of `text` cut at `starts`, laid out at the column's width.
inline ComposedReading partHere(const ReaderColumn& view, QStringView text, const std::vector<qsizetype>& starts,
                                std::size_t k)
{
    return ReadingParts::laidOut(text, starts, k, ReadingVersion{}, plainStyle(), view.documentWidth(),
                                 QThread::currentThread());
}

// Reads `text` into the column in the parts the reader cuts for `rest` threads; the starts.
inline std::vector<qsizetype> fillHere(ReaderColumn& view, QStringView text, int rest)
{
    const std::vector<qsizetype> starts = ReadingParts::starts(text, rest);
    const std::uint64_t started = view.start(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k)
        view.addPart(started, k, partHere(view, text, starts, k));
    return starts;
}

}  // namespace pennwick::readertest
