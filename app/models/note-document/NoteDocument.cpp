#include "app/models/note-document/NoteDocument.h"

#include "app/models/note-document/LineEnds.h"
#include "app/models/note-document/NoteReadAhead.h"
#include "app/models/note-document/TextRelease.h"

#include "platform/app-log/AppLog.h"
#include "platform/execution/RunOn.h"
#include "platform/execution/SerialExecutor.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <thread>

namespace pennwick {

namespace {


// Qt reports edits only to a document that has a layout. Until a view installs its own,
// this one costs nothing, however large the note.
class TextOnlyLayout final : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

std::unique_ptr<QTextDocument> makeTextDocument(const QString& raw)
{
    // No layout yet: the view that shows the note puts in its own as the first (see
    // textDocumentToLayOut()), and the document gives a quiet one to whoever else asks.
    auto text = std::make_unique<QTextDocument>();
    // Our own history replaces Qt's, which would merge a command with later typing.
    text->setUndoRedoEnabled(false);
    text->setPlainText(raw);
    return text;
}

const QString& documentDomain()
{
    static const QString domain = QStringLiteral("app.corvalo.pennwick.note-document");
    return domain;
}

}  // namespace

void NoteDocument::giveQuietLayout(QTextDocument* text)
{
    auto* layout = new TextOnlyLayout(text);
    TextRelease::markQuiet(layout);
    text->setDocumentLayout(layout);
}

void NoteDocument::follow() const
{
    if (text_ && !hasLayout_)
        giveQuietLayout(text_.get());
}

Executor& NoteDocument::writer()
{
    static const std::shared_ptr<SerialExecutor> executor =
        SerialExecutor::make(QStringLiteral("app.corvalo.pennwick.note-writer"));
    return *executor;
}

PlatformError NoteDocument::changedOnDiskError()
{
    return PlatformError{documentDomain(), 1, QStringLiteral("the note changed on disk")};
}

bool NoteDocument::isChangedOnDisk(const PlatformError& error)
{
    return error == changedOnDiskError();
}

PlatformError NoteDocument::goneFromDiskError()
{
    return PlatformError{documentDomain(), 2, QStringLiteral("the note was deleted on disk")};
}

bool NoteDocument::isGoneFromDisk(const PlatformError& error)
{
    return error == goneFromDiskError();
}

Expected<NoteDocument::Loaded, PlatformError> NoteDocument::load(const NoteLocation& location, QThread* target)
{
    auto contents = NoteDisk::read(location);
    if (!contents)
        return Unexpected(contents.error());
    auto decoded = NoteText::decode(contents->bytes);
    if (!decoded)
        return Unexpected(decoded.error());
    Loaded loaded;
    loaded.split = LineEnds::split(std::move(*decoded));
    // Room for what the user will type, given here: a text with none is moved whole into
    // a larger block by the first key that outgrows it, which in a long note holds the
    // window while megabytes are copied. Room never written takes no memory.
    loaded.split.text.reserve(loaded.split.text.size() + loaded.split.text.size() / 8 + 4096);
    // The roles of the lines are read beside the text document being built, rather than
    // after it or on the window's thread once the note shows.
    std::thread reader([&loaded] { loaded.blocks.emplace(loaded.split.text); });
    loaded.text = makeTextDocument(loaded.split.text);
    reader.join();
    loaded.text->moveToThread(target);
    loaded.version = contents->version;
    loaded.access = contents->access;
    return loaded;
}

QCoro::Task<Expected<std::unique_ptr<NoteDocument>, PlatformError>> NoteDocument::open(NoteLocation location)
{
    QThread* const here = QThread::currentThread();
    auto loaded = co_await runOn(writer(), [&]() -> Expected<Loaded, PlatformError> {
        if (auto ahead = NoteReadAhead::take(location))
            return std::move(*ahead);
        return load(location, here);
    });
    if (!loaded)
        co_return Unexpected(loaded.error());
    std::unique_ptr<NoteDocument> document(new NoteDocument());
    document->adopt(std::move(loaded->text), std::move(loaded->split), {}, std::move(loaded->blocks));
    document->location_ = std::move(location);
    document->access_ = loaded->access;
    document->setKnown(loaded->version);
    document->reloads_ = 1;
    co_return std::move(document);
}

std::unique_ptr<NoteDocument> NoteDocument::fromText(QStringView text)
{
    std::unique_ptr<NoteDocument> document(new NoteDocument());
    document->setText(text);
    return document;
}

NoteDocument::NoteDocument()
{
    autosaveTimer_.setSingleShot(true);
    connect(&autosaveTimer_, &QTimer::timeout, this, &NoteDocument::autosave);
}

NoteDocument::~NoteDocument()
{
    if (!text_)
        return;
    text_->disconnect(this);
    TextRelease::release(std::move(text_));
}

void NoteDocument::adopt(std::unique_ptr<QTextDocument> text, LineEnds::Split split, TextSplice splice,
                         std::optional<BlockMap> blocks)
{
    const bool replacing = text_ != nullptr;
    if (replacing) {
        text_->disconnect(this);
        // The editor may still be drawing the old one; it goes once the events are handled.
        TextRelease::release(std::move(text_));
    }
    text_ = std::move(text);
    raw_ = std::move(split.text);
    ends_ = std::move(split.ends);
    blocks_ = std::move(blocks);
    connect(text_.get(), &QTextDocument::contentsChange, this, &NoteDocument::contentsChanged);
    // Qt tells a new layout as a change of every character; none changed.
    hasLayout_ = false;
    connect(text_.get(), &QTextDocument::documentLayoutChanged, this, [this] {
        layoutChanging_ = true;
        hasLayout_ = true;
    });
    if (replacing)
        emit textDocumentReplaced(text_.get(), splice);
}

QString NoteDocument::text() const
{
    QString text = raw_;
    text.replace(LineEnds::blockBreak, u'\n');
    return text;
}

NoteDocument::Lines NoteDocument::linesAround(text::TextRange range) const
{
    const qsizetype from = std::clamp<qsizetype>(range.location, 0, raw_.size());
    const qsizetype to = std::clamp<qsizetype>(range.end(), from, raw_.size());
    const text::TextRange lines = text::paragraphRange(raw_, {from, to - from});
    QString held = raw_.sliced(lines.location, lines.length);
    held.replace(LineEnds::blockBreak, u'\n');
    return {lines.location, std::move(held)};
}

QByteArray NoteDocument::Snapshot::bytes() const { return NoteText::encode(LineEnds::join(raw, ends)); }

NoteDocument::Snapshot NoteDocument::snapshot() const
{
    // The text is shared, not copied: the next edit makes its own copy as it changes it.
    return Snapshot{raw_, ends_};
}

QByteArray NoteDocument::fileBytes() const { return snapshot().bytes(); }

void NoteDocument::setLocation(NoteLocation location) { location_ = std::move(location); }

void NoteDocument::setKnown(std::optional<KnownVersion> version)
{
    known_ = version;
    const std::lock_guard lock(expectation_->lock);
    expectation_->version = version;
}

void NoteDocument::setText(QStringView text)
{
    LineEnds::Split split = LineEnds::split(text);
    if (!text_) {
        auto made = makeTextDocument(split.text);
        adopt(std::move(made), std::move(split));
    } else {
        // Replaced through a cursor, whose change Qt tells exactly, unlike setPlainText's.
        writing_ = Writing::quiet;
        replaceRaw(0, raw_.size(), split.text, {split.ends.begin(), split.ends.end()});
        writing_ = Writing::user;
        ends_ = std::move(split.ends);
    }
    undo_.clear();
    ++reloads_;
    emit reloadsChanged();
    emit undoChanged();
}

QString NoteDocument::rawText(int from, int to) const
{
    if (to <= from)
        return {};
    QTextCursor cursor(text_.get());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

TextSplice NoteDocument::toldChange(int position, int removed, int added) const
{
    const qsizetype oldLength = raw_.size();
    const qsizetype newLength = text_->characterCount() - 1;
    // A change that reaches the end counts the document's closing break, which the text
    // leaves out, on both sides.
    const qsizetype addedUnits = std::min<qsizetype>(added, newLength - position);
    const qsizetype removedUnits = removed - (added - addedUnits);
    if (position >= 0 && addedUnits >= 0 && removedUnits >= 0 && position + removedUnits <= oldLength
        && oldLength - removedUnits + addedUnits == newLength)
        return {position, removedUnits, addedUnits};
    // Qt's account does not add up (a replacement of the whole text may count the closing
    // break on one side only): the texts tell.
    return TextSplice::between(raw_, rawText(0, int(newLength)));
}

void NoteDocument::contentsChanged(int position, int removed, int added)
{
    if (std::exchange(layoutChanging_, false) && position == 0 && removed == 0 && added == text_->characterCount())
        return;
    const TextSplice splice = toldChange(position, removed, added);
    const qsizetype from = splice.position;
    QString removedRaw = raw_.mid(from, splice.removed);
    QString addedRaw = rawText(int(from), int(from + splice.added));
    if (removedRaw == addedRaw)
        return;

    // Breaks before the change are untouched, so the block holding its start counts them.
    const auto index = static_cast<std::size_t>(text_->findBlock(int(from)).blockNumber());
    const auto removedBreaks = static_cast<std::size_t>(removedRaw.count(LineEnds::blockBreak));
    const auto addedBreaks = static_cast<std::size_t>(addedRaw.count(LineEnds::blockBreak));
    const std::size_t first = std::min(index, ends_.size());
    const std::size_t last = std::min(first + removedBreaks, ends_.size());
    std::vector<LineEnd> removedEnds(ends_.begin() + first, ends_.begin() + last);
    ends_.erase(ends_.begin() + first, ends_.begin() + last);

    // A new line ends like the line it was split from, else like the note's lines; lines
    // rewritten in place keep how each of them ended.
    const auto likeItsLine = [&](std::size_t i) {
        if (addedBreaks == removedEnds.size())
            return removedEnds[i];
        const auto plain = std::find_if(removedEnds.begin(), removedEnds.end(), LineEnds::isPlain);
        if (plain != removedEnds.end())
            return *plain;
        if (first < ends_.size() && LineEnds::isPlain(ends_[first]))
            return ends_[first];
        if (first > 0 && LineEnds::isPlain(ends_[first - 1]))
            return ends_[first - 1];
        return LineEnds::dominant(ends_);
    };
    std::vector<LineEnd> addedEnds;
    const bool given = pendingEnds_ && pendingEnds_->size() == addedBreaks;
    for (std::size_t i = 0; i < addedBreaks; ++i)
        addedEnds.push_back(given && (*pendingEnds_)[i] ? *(*pendingEnds_)[i] : likeItsLine(i));
    pendingEnds_.reset();
    ends_.insert(ends_.begin() + first, addedEnds.begin(), addedEnds.end());
    raw_.replace(from, removedRaw.size(), addedRaw);
    blocks_.reset();
    const qsizetype removedUnits = removedRaw.size();
    const qsizetype addedUnits = addedRaw.size();

    TextEdit edit{from, std::move(removedRaw), std::move(addedRaw), std::move(removedEnds), std::move(addedEnds)};
    if (writing_ == Writing::user)
        undo_.recordTyping(std::move(edit));
    else if (writing_ == Writing::command)
        commandEdits_.push_back(std::move(edit));
    if (writing_ != Writing::quiet)
        changed();
    emit textEdited(from, removedUnits, addedUnits);
}

void NoteDocument::changed()
{
    const bool wasEdited = isEdited();
    ++changeCount_;
    if (!wasEdited)
        emit editedChanged();
    emit undoChanged();
    if (!location_)
        return;
    if (firstUnsavedEditMs_ < 0)
        firstUnsavedEditMs_ = QDateTime::currentMSecsSinceEpoch();
    startAutosaveTimer();
}

void NoteDocument::startAutosaveTimer()
{
    const qint64 left = autosaveLongestMs - (QDateTime::currentMSecsSinceEpoch() - firstUnsavedEditMs_);
    autosaveTimer_.start(int(std::clamp<qint64>(left, 0, autosaveDelayMs)));
}

void NoteDocument::holdAutosave()
{
    if (autosaveTimer_.isActive() && firstUnsavedEditMs_ >= 0)
        startAutosaveTimer();
}

std::vector<std::optional<LineEnd>> NoteDocument::endsLikeTheNote(const std::vector<LineEnd>& ends)
{
    // A plain break stands for the note's own line end; any other end was written on purpose.
    std::vector<std::optional<LineEnd>> kept;
    kept.reserve(ends.size());
    for (const LineEnd end : ends)
        kept.push_back(end == LineEnd::lf ? std::nullopt : std::optional<LineEnd>(end));
    return kept;
}

void NoteDocument::replaceRaw(qsizetype position, qsizetype length, const QString& raw,
                              std::vector<std::optional<LineEnd>> ends)
{
    follow();
    pendingEnds_ = std::move(ends);
    QTextCursor cursor(text_.get());
    cursor.setPosition(int(position));
    cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
    if (raw.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(raw);
    pendingEnds_.reset();
}

bool NoteDocument::fits(const TextChange& change, std::optional<QStringView> expected) const
{
    // The raw text has the units of text() at the same places but for its breaks, so only
    // the part the change replaces is copied, to be read as text() shows it.
    if (!change.canApply(raw_))
        return false;
    if (!expected)
        return true;
    QString held = raw_.sliced(change.range.location, change.range.length);
    held.replace(LineEnds::blockBreak, u'\n');
    return text::equal(held, *expected);
}

bool NoteDocument::applyChange(const TextChange& change, const QString& name, std::optional<QStringView> expected)
{
    if (!fits(change, expected))
        return false;
    undo_.breakCoalescing();
    commandEdits_.clear();
    replaceAs(Writing::command, change);
    undo_.recordCommand(name, std::exchange(commandEdits_, {}));
    emit undoChanged();
    return true;
}

bool NoteDocument::applyOutsideChange(const TextChange& change, std::optional<QStringView> expected)
{
    if (!fits(change, expected))
        return false;
    // Typing after it starts a step of its own rather than joining one from before it.
    undo_.breakCoalescing();
    replaceAs(Writing::outside, change);
    ++reloads_;
    emit reloadsChanged();
    emit undoChanged();
    return true;
}

bool NoteDocument::applyRewrite(QStringView rewritten, const QString& name)
{
    const QString now = text();
    if (now == rewritten)
        return false;
    // Only the units that differ are replaced, line by line where the lines stay the same,
    // so a cursor outside the rewritten links stays where the user left it.
    struct Span {
        qsizetype from;
        qsizetype length;
        QString replacement;
    };
    std::vector<Span> spans;
    const auto differing = [&](qsizetype start, qsizetype end, qsizetype otherStart, qsizetype otherEnd) {
        const TextSplice splice = TextSplice::between(QStringView(now).sliced(start, end - start),
                                                      rewritten.sliced(otherStart, otherEnd - otherStart));
        if (splice.removed > 0 || splice.added > 0)
            spans.push_back(Span{start + splice.position, splice.removed,
                                 rewritten.sliced(otherStart + splice.position, splice.added).toString()});
    };
    if (now.count(u'\n') == rewritten.count(u'\n')) {
        qsizetype line = 0;
        qsizetype other = 0;
        while (true) {
            const qsizetype lineEnd = now.indexOf(u'\n', line);
            const qsizetype otherEnd = rewritten.indexOf(u'\n', other);
            differing(line, lineEnd < 0 ? now.size() : lineEnd, other, otherEnd < 0 ? rewritten.size() : otherEnd);
            if (lineEnd < 0 || otherEnd < 0)
                break;
            line = lineEnd + 1;
            other = otherEnd + 1;
        }
    } else {
        differing(0, now.size(), 0, rewritten.size());
    }
    undo_.breakCoalescing();
    writing_ = Writing::command;
    commandEdits_.clear();
    // The last first, so the places of the others still hold.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        LineEnds::Split replacement = LineEnds::split(span->replacement);
        replaceRaw(span->from, span->length, replacement.text, endsLikeTheNote(replacement.ends));
    }
    writing_ = Writing::user;
    undo_.recordCommand(name, std::exchange(commandEdits_, {}));
    emit undoChanged();
    return true;
}

void NoteDocument::replaceAs(Writing writing, const TextChange& change)
{
    // A change writes a plain break as "\n", as text() shows every break; in the file it
    // ends like the note's own lines, as a typed Return does. Other ends are kept as given.
    const LineEnds::Split replacement = LineEnds::split(change.replacement);
    writing_ = writing;
    replaceRaw(change.range.location, change.range.length, replacement.text, endsLikeTheNote(replacement.ends));
    writing_ = Writing::user;
}

bool NoteDocument::replay(const NoteUndo::Step& step, bool backwards)
{
    writing_ = Writing::replay;
    bool fits = true;
    const auto apply = [&](const TextEdit& edit) {
        const QString& present = backwards ? edit.added : edit.removed;
        const QString& wanted = backwards ? edit.removed : edit.added;
        if (edit.position + present.size() > raw_.size()
            || QStringView(raw_).mid(edit.position, present.size()) != present) {
            fits = false;
            return;
        }
        const std::vector<LineEnd>& ends = backwards ? edit.removedEnds : edit.addedEnds;
        replaceRaw(edit.position, present.size(), wanted, {ends.begin(), ends.end()});
    };
    if (backwards) {
        for (auto edit = step.edits.rbegin(); fits && edit != step.edits.rend(); ++edit)
            apply(*edit);
    } else {
        for (auto edit = step.edits.begin(); fits && edit != step.edits.end(); ++edit)
            apply(*edit);
    }
    writing_ = Writing::user;
    return fits;
}

std::optional<text::TextRange> NoteDocument::undo()
{
    auto step = undo_.takeUndo();
    if (!step)
        return std::nullopt;
    if (!replay(*step, true)) {
        undo_.clear();
        emit undoChanged();
        return std::nullopt;
    }
    const TextEdit& first = step->edits.front();
    const text::TextRange selection{first.position, first.removed.size()};
    undo_.undone(std::move(*step));
    emit undoChanged();
    return selection;
}

std::optional<text::TextRange> NoteDocument::redo()
{
    auto step = undo_.takeRedo();
    if (!step)
        return std::nullopt;
    if (!replay(*step, false)) {
        undo_.clear();
        emit undoChanged();
        return std::nullopt;
    }
    const TextEdit& last = step->edits.back();
    const text::TextRange selection{last.position + last.added.size(), 0};
    undo_.redone(std::move(*step));
    emit undoChanged();
    return selection;
}

void NoteDocument::setProblem(SaveProblem problem, PlatformError error)
{
    if (problem_ == problem && saveError_ == error)
        return;
    problem_ = problem;
    saveError_ = std::move(error);
    emit saveProblemChanged();
}

void NoteDocument::autosave()
{
    if (!isEdited() || !location_ || problem_ == SaveProblem::changedOnDisk || problem_ == SaveProblem::goneFromDisk)
        return;
    [](NoteDocument* document) -> QCoro::Task<void> {
        QPointer<NoteDocument> self(document);
        const auto saved = co_await document->save();
        if (!saved && self && !isChangedOnDisk(saved.error()) && !isGoneFromDisk(saved.error()))
            AppLog::app(AppLog::Level::error,
                        AppLog::format(u"note save failed: %{public}s", {saved.error()}));
    }(this);
}

QCoro::Task<Expected<void, PlatformError>> NoteDocument::save()
{
    if (!location_ || !isEdited())
        co_return {};
    if (problem_ == SaveProblem::changedOnDisk)
        co_return Unexpected(changedOnDiskError());
    if (problem_ == SaveProblem::goneFromDisk)
        co_return Unexpected(goneFromDiskError());
    QPointer<NoteDocument> self(this);
    autosaveTimer_.stop();
    ++savesOnTheirWay_;
    emit savingChanged();

    quint64 count = 0;
    NoteSaved saved;
    for (bool followed = false;;) {
        count = changeCount_;
        Snapshot snapshot = this->snapshot();
        const NoteLocation location = *location_;
        const std::shared_ptr<Expectation> expectation = expectation_;
        saved = co_await runOn(writer(), [&] {
            const QByteArray bytes = snapshot.bytes();
            // While the snapshot shares the note's text, an edit has to copy all of it
            // first; the bytes are all the write needs.
            snapshot = {};
            return writeExpecting(location, bytes, *expectation);
        });
        if (!self)
            co_return {};
        if (saved.kind != NoteSaved::Kind::goneFromDisk || followed || !location_)
            break;
        followed = true;
        // The organizer moved the file and pointed the document at its new place while
        // this save, held up behind the move, still looked at the old one: it goes there.
        if (location_->root != location.root || !(location_->path == location.path))
            continue;
        // Another program may have moved the file rather than deleted it.
        co_await followMovedFile();
        if (!self)
            co_return {};
        if (!location_ || location_->path == location.path)
            break;
    }

    --savesOnTheirWay_;
    Expected<void, PlatformError> outcome;
    switch (saved.kind) {
    case NoteSaved::Kind::written: {
        const bool wasEdited = isEdited();
        known_ = saved.version;
        savedCount_ = std::max(savedCount_, count);
        if (!isEdited()) {
            firstUnsavedEditMs_ = -1;
            if (wasEdited)
                emit editedChanged();
        }
        setProblem(SaveProblem::none);
        break;
    }
    case NoteSaved::Kind::changedOnDisk:
        setProblem(SaveProblem::changedOnDisk);
        outcome = Unexpected(changedOnDiskError());
        break;
    case NoteSaved::Kind::goneFromDisk:
        setProblem(SaveProblem::goneFromDisk);
        outcome = Unexpected(goneFromDiskError());
        break;
    case NoteSaved::Kind::failed:
        outcome = Unexpected(saved.error);
        setProblem(SaveProblem::failed, saved.error);
        emit saveFailed(saved.error);
        break;
    }
    emit savingChanged();
    co_return outcome;
}

NoteSaved NoteDocument::writeExpecting(const NoteLocation& location, const QByteArray& bytes, Expectation& expectation)
{
    std::optional<KnownVersion> expected;
    {
        const std::lock_guard lock(expectation.lock);
        expected = expectation.version;
    }
    NoteSaved result = NoteDisk::save(location, bytes, expected);
    if (result.kind == NoteSaved::Kind::written) {
        const std::lock_guard lock(expectation.lock);
        expectation.version = result.version;
    }
    return result;
}

std::future<NoteSaved> NoteDocument::writeBeforeEnd() const
{
    auto promise = std::make_shared<std::promise<NoteSaved>>();
    std::future<NoteSaved> saved = promise->get_future();
    writer().post([promise, snapshot = snapshot(), location = *location_, expectation = expectation_] {
        promise->set_value(writeExpecting(location, snapshot.bytes(), *expectation));
    });
    return saved;
}

QCoro::Task<Expected<void, PlatformError>> NoteDocument::saveCopy(QString path)
{
    const Snapshot snapshot = this->snapshot();
    co_return co_await runOn(writer(), [&] { return NoteDisk::saveCopy(path, snapshot.bytes()); });
}

QCoro::Task<NoteChange> NoteDocument::checkDisk()
{
    if (!location_)
        co_return NoteChange::none;
    QPointer<NoteDocument> self(this);
    const NoteLocation location = *location_;
    const std::shared_ptr<Expectation> expectation = expectation_;
    std::optional<KnownVersion> seen;
    const FileLook look = co_await runOn(writer(), [&] {
        // Against what the saves before this look left, on the same thread.
        std::optional<KnownVersion> known;
        {
            const std::lock_guard lock(expectation->lock);
            known = expectation->version;
        }
        FileLook result = NoteDisk::look(location, known);
        if (result.isKnownVersion && known && result.stamp && *result.stamp != known->stamp) {
            // The same bytes in a new state (a colour set, a move): that state is the one
            // later saves expect.
            seen = KnownVersion{*result.stamp, known->digest};
            const std::lock_guard lock(expectation->lock);
            if (expectation->version == known)
                expectation->version = seen;
        }
        return result;
    });
    if (!self)
        co_return NoteChange::none;
    if (seen && savesOnTheirWay_ == 0)
        known_ = seen;
    const NoteChange change = FileStamps::change(look, isEdited(), savesOnTheirWay_ > 0);
    if (change == NoteChange::conflict)
        setProblem(SaveProblem::changedOnDisk);
    co_return change;
}

QCoro::Task<Expected<void, PlatformError>> NoteDocument::revert()
{
    if (!location_)
        co_return {};
    QPointer<NoteDocument> self(this);
    const NoteLocation location = *location_;
    QThread* const here = QThread::currentThread();
    const quint64 count = changeCount_;
    const QString before = raw_;
    TextSplice splice;
    auto loaded = co_await runOn(writer(), [&] {
        auto read = load(location, here);
        if (read)
            splice = TextSplice::between(before, read->split.text);
        return read;
    });
    if (!self)
        co_return {};
    if (!loaded)
        co_return Unexpected(loaded.error());
    if (changeCount_ != count) {
        // The user typed while the file was read: their edits stay, and the other version
        // on disk waits for their choice, as for any change found under unsaved edits.
        setProblem(SaveProblem::changedOnDisk);
        co_return {};
    }
    adopt(std::move(loaded->text), std::move(loaded->split), splice, std::move(loaded->blocks));
    if (access_ != NoteAccess::inTrash)
        access_ = loaded->access;
    setKnown(loaded->version);
    const bool wasEdited = isEdited();
    savedCount_ = changeCount_;
    firstUnsavedEditMs_ = -1;
    autosaveTimer_.stop();
    undo_.clear();
    ++reloads_;
    if (wasEdited)
        emit editedChanged();
    setProblem(SaveProblem::none);
    emit reloadsChanged();
    emit undoChanged();
    co_return {};
}

QCoro::Task<void> NoteDocument::followMovedFile()
{
    if (!location_ || !known_)
        co_return;
    QPointer<NoteDocument> self(this);
    const NoteLocation start = *location_;
    const FileStamp stamp = known_->stamp;
    const auto moved = co_await runOn(writer(), [&] { return NoteDisk::findMoved(start, stamp); });
    if (!self || !moved || !location_ || location_->root != start.root || !(location_->path == start.path))
        co_return;
    location_->path = *moved;
    if (problem_ == SaveProblem::goneFromDisk)
        setProblem(SaveProblem::none);
}

QCoro::Task<Expected<void, PlatformError>> NoteDocument::keepMyVersion()
{
    if (problem_ == SaveProblem::changedOnDisk || problem_ == SaveProblem::goneFromDisk) {
        // The user chose their text over whatever the file now holds, or over its absence.
        {
            const std::lock_guard lock(expectation_->lock);
            expectation_->version.reset();
        }
        setProblem(SaveProblem::none);
    }
    co_return co_await save();
}

QCoro::Task<Expected<void, PlatformError>> NoteDocument::useVersionOnDisk()
{
    co_return co_await revert();
}

}  // namespace pennwick

#include "moc_NoteDocument.cpp"
