#include "app/views/note-reader/ReadingParts.h"

#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReadingDisposal.h"
#include "app/views/note-reader/ReadingVersion.h"
#include "platform/execution/WorkerPool.h"
#include "platform/execution/WorkerPriority.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace pennwick {

namespace {

// The cut and the first screens go before the parts further down that wait for a thread.
constexpr int firstPriority = 1;

}  // namespace

ReadingParts::ReadingParts(ReaderColumn* column, QThreadPool* pool)
    : QObject(column), column_(column), pool_(pool ? pool : &workerPool()),
      latest_(std::make_shared<std::atomic<std::uint64_t>>(0))
{
}

ReadingParts::~ReadingParts()
{
    // The threads still reading for it stop at their next step: no asking is 0.
    latest_->store(0);
}

std::vector<qsizetype> ReadingParts::starts(QStringView text, int rest)
{
    if (text.size() <= firstScreensUnits)
        return {0};
    std::vector<qsizetype> targets{firstScreensUnits};
    const qsizetype after = text.size() - firstScreensUnits;
    rest = int(std::max<qsizetype>(rest, (after + longestPartUnits - 1) / longestPartUnits));
    for (int k = 1; k < rest; ++k)
        targets.push_back(firstScreensUnits + after * k / rest);
    return Reading::partStarts(text, targets);
}

ComposedReading ReadingParts::laidOut(QStringView text, const std::vector<qsizetype>& starts, std::size_t index,
                                      const ReadingVersion& version, const ReaderStyle& style, double width,
                                      QThread* home)
{
    const qsizetype end = index + 1 < starts.size() ? starts[index + 1] : text.size();
    Reading reading = Reading::make(text.sliced(starts[index], end - starts[index]), *version.folder,
                                    version.targets.get(), version.size, version.font);
    // Its ids and spacing are made the whole's; its task boxes count from its own first.
    Reading::fitPart(reading, index);
    ComposedReading part = ReaderComposer::compose(reading, style);
    part.reach = end;
    // The column's margins go above the first part and below the last; a part in between
    // starts with its first piece's space above it and ends with its last line.
    QTextFrameFormat root = part.document->rootFrame()->frameFormat();
    if (index > 0 && !part.marks.empty() && !part.marks.front().propertiesTable)
        root.setTopMargin(part.marks.front().spaceAbove);
    if (index + 1 < starts.size())
        root.setBottomMargin(0);
    part.document->rootFrame()->setFrameFormat(root);
    LaidOutAway::layOut(*part.document, width);
    LaidOutAway::handOver(*part.document, home);
    return part;
}

void ReadingParts::read(QString text, const ReadingVersion& version, const ReaderStyle& style)
{
    if (!column_)
        return;
    const std::uint64_t asked = ++asked_;
    startedForLatest_ = false;
    latest_->store(asked);
    // One thread is the window's; the first screens take another.
    const int rest = std::max(1, pool_->maxThreadCount() - 1);
    QPointer<ReadingParts> self(this);
    // Ahead of any part still waiting from an earlier asking.
    pool_->start([self, latest = latest_, asked, text = std::move(text), version, style, rest]() mutable {
        if (latest->load() != asked)
            return;
        // A long note keeps every core busy reading it: the window scrolls and paints first.
        yieldToTheWindow();
        text.replace(QChar::ParagraphSeparator, u'\n');
        auto shared = std::make_shared<const QString>(std::move(text));
        auto cut = std::make_shared<const std::vector<qsizetype>>(ReadingParts::starts(*shared, rest));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, asked, shared, cut, version, style] {
                if (self)
                    self->begin(asked, shared, cut, version, style);
            },
            Qt::QueuedConnection);
    }, firstPriority);
}

void ReadingParts::begin(std::uint64_t asked, std::shared_ptr<const QString> text,
                         std::shared_ptr<const std::vector<qsizetype>> starts, const ReadingVersion& version,
                         const ReaderStyle& style)
{
    // A cut that comes after a later asking, whose column may have started already.
    if (asked != asked_ || !column_)
        return;
    // The parts' marks are drawn in the style the parts are composed in.
    column_->setReaderStyle(style);
    const std::uint64_t started = column_->start(starts->size());
    const double width = column_->documentWidth(starts->size());
    startedForLatest_ = true;
    QThread* home = thread();
    QPointer<ReaderColumn> column = column_;
    // In order, so that the first screens are read first when the threads are fewer.
    for (std::size_t k = 0; k < starts->size(); ++k)
        pool_->start([column, latest = latest_, asked, started, text, starts, k, version, style, width, home] {
            if (latest->load() != asked)
                return;
            yieldToTheWindow();
            auto part = std::make_shared<ComposedReading>(
                laidOut(*text, *starts, k, version, style, width, home));
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [column, started, k, part] {
                    // The column refuses a part of a column started before its last.
                    if (column)
                        column->addPart(started, k, std::move(*part));
                    else
                        ReadingDisposal::dispose(std::move(*part));
                },
                Qt::QueuedConnection);
        }, k == 0 ? firstPriority : 0);
}

bool ReadingParts::isWhole() const
{
    return column_ && startedForLatest_ && column_->isWhole();
}

}  // namespace pennwick

#include "moc_ReadingParts.cpp"
