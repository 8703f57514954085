#pragma once

#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/Reading.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QThread;
class QThreadPool;

namespace pennwick {

struct ReadingVersion;

class ReaderColumn;

// Shows notes in a reading column, read in parts on a pool's threads. The note's text is
// cut on a worker, since cutting reads all of it; the column starts once the count is
// known, and each part is read, composed and laid out on a thread of its own and handed to
// the column as it is ready, in whatever order they finish. The first part is the first
// screens, which show soon; the rest is cut in as many parts as the pool has threads
// besides the window's. A note that cannot be cut is one part, still laid out away from the
// window's thread.
class ReadingParts final : public QObject {
    Q_OBJECT
public:
    // More text than the first screens of a tall window hold.
    static constexpr qsizetype firstScreensUnits = 16'000;
    // The most a part after them holds, so that no thread is busy with one part for long:
    // a reading asked for later waits for no more than the parts being read when it came.
    static constexpr qsizetype longestPartUnits = 128'000;

    // Reads into `column`, on `pool`'s threads (the program's worker pool when none); it lives as
    // long as the column.
    explicit ReadingParts(ReaderColumn* column, QThreadPool* pool = nullptr);
    ~ReadingParts() override;

    // Shows `text` in the column at its width, read as `version` says and drawn in
    // `style`; its breaks may be written "\n" or U+2029, as a text document holds them. The parts of the note asked for before, wherever they are, are not shown.
    void read(QString text, const ReadingVersion& version, const ReaderStyle& style);

    // Whether the column shows the whole of the note last asked for.
    bool isWhole() const;

    // Where `text` is cut: 0, then after the first screens, then into about `rest` parts
    // of the same length, or more where those would be longer than longestPartUnits. A
    // note no longer than the first screens is one part.
    static std::vector<qsizetype> starts(QStringView text, int rest);
    // Part `index` of `text` cut at `starts`, read on its own as the whole reads it there,
    // composed for a column (its margin below only when it is the last) and laid out at
    // `width` on the calling thread, then handed to `home`.
    static ComposedReading laidOut(QStringView text, const std::vector<qsizetype>& starts, std::size_t index,
                                   const ReadingVersion& version, const ReaderStyle& style, double width,
                                   QThread* home);

private:
    void begin(std::uint64_t asked, std::shared_ptr<const QString> text,
               std::shared_ptr<const std::vector<qsizetype>> starts, const ReadingVersion& version,
               const ReaderStyle& style);

    QPointer<ReaderColumn> column_;
    QThreadPool* pool_;
    // The asking the workers read for; they stop at their next step when it is not theirs.
    std::shared_ptr<std::atomic<std::uint64_t>> latest_;
    std::uint64_t asked_ = 0;
    // Whether the column has started for the latest asking: its text is cut.
    bool startedForLatest_ = false;
};

}  // namespace pennwick
