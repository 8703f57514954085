/*
 * Moves and renames items, rewrites the links that name them, and trashes, restores or deletes
 * items. DiskMoves and DiskTrash do the disk work on the folder's executor, while this code keeps
 * the records that let interrupted work be finished later. What a relocation leaves behind (items
 * that stayed, links left, links rewritten) waits in fields under linksLeftLock_ until a take
 * method empties them. A relocation's record can stay held after it ends, until heldLinksSaved
 * removes it or the next relocation files it among the owed ones.
 */
#include "app/models/project-folder/ProjectFolder.h"

#include "app/models/folder-search/FolderSearch.h"
#include "app/models/project-folder/DiskMoves.h"
#include "app/models/project-folder/DiskTrash.h"
#include "platform/app-log/AppLog.h"
#include "platform/execution/RunOn.h"

#include <utility>

namespace pennwick {

// Moves, renames and the trash run on the folder's executor, one at a time with its
// other work; each sends its events before the caller resumes.

DiskWriting ProjectFolder::writing(const CancelToken& cancel)
{
    // The callback holds a plain this, so the result must not be used after the folder is gone.
    return DiskWriting{*rooted_, reader_, cancel, [this](std::vector<LibraryEvent> events) { broadcast(std::move(events)); }};
}

PortWrite<void> ProjectFolder::relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                                        std::unordered_map<NotePath, NotePath> noteMoves,
                                        std::optional<LinkRewriting> links, CancelToken cancel)
{
    // The notes to rewrite are looked for as a search looks: through the folder's index
    // where it answers, else every note the rewriting knows is read.
    co_return co_await runOn(*executor_, [&] {
        const LinkSearch linking = [&](const QStringList& terms) -> std::optional<std::unordered_set<NotePath>> {
            // With no links to rewrite there is nothing to search for, and the index is not asked.
            if (!links || links->notes().empty())
                return std::nullopt;
            const LinkRewriting::Notes& notes = links->notes();
            return search_->notesNamingAny(
                terms, [&](const NotePath& note) { return notes.contains(note); }, cancel);
        };
        const DiskWriting disk = writing(cancel);
        {
            // Must come before DiskMoves is given record_, which would otherwise replace a record
            // still needed. The flag drops in the same step, so a heldLinksSaved arriving during
            // this relocation removes nothing.
            const std::lock_guard lock(linksLeftLock_);
            // The record is this relocation's from now on.
            if (std::exchange(recordHeld_, false))
                oweHeldRecord();
        }
        DiskMoves moving(disk, linking, &record_);
        auto done = moving.relocate(moves, noteMoves, links);
        {
            std::optional<std::unordered_set<ProjectItem>> stayed;
            if (!done) {
                // Empty after success. After a failure with no answer from the move, every source
                // counts as stayed: for A to B and C to D, that is A and C.
                stayed = moving.stayed();
                if (!stayed) {
                    stayed.emplace();
                    for (const auto& [from, to] : moves)
                        stayed->insert(from);
                }
            }
            const std::lock_guard lock(linksLeftLock_);
            stayed_ = std::move(stayed);
        }
        if (links) {
            // Takes linksLeftLock_ itself, so it is called before the guard below.
            keepLinksLeft(links->relocation().action(), moving.linksLeft());
            const std::lock_guard lock(linksLeftLock_);
            rewritten_ = moving.rewritten();
            recordHeld_ = moving.holdsRecord();
        }
        // Freed here, not where the caller resumes: the plan holds every note's path twice.
        links.reset();
        return done;
    });
}

void ProjectFolder::oweHeldRecord()
{
    // The caller holds linksLeftLock_. A missing or undecodable record is dropped, as it could not
    // be finished later.
    const auto held = record_.loadBytes();
    if (!held || !RelocationIntent::decode(*held))
        return;
    // A held record keeps no paths of the project: one line each.
    QByteArray owed = owedRecord_.loadBytes().value_or(QByteArray());
    // Trimming and adding one newline keeps one record per line, which is how
    // finishInterruptedRelocation splits them.
    owed += held->trimmed();
    owed += '\n';
    if (!owedRecord_.saveBytes(owed))
        AppLog::app(AppLog::Level::error, QStringLiteral("relocation record not written"));
}

void ProjectFolder::finishInterruptedRelocation()
{
    // Oldest first: each is finished with the relocations after it already done.
    std::vector<RelocationIntent> chain;
    // Lines are in the order they were owed. The last newline yields an empty piece, which is
    // skipped, as is a line that does not decode.
    if (const auto owed = owedRecord_.loadBytes())
        for (const QByteArray& line : owed->split('\n'))
            if (auto intent = line.isEmpty() ? std::nullopt : RelocationIntent::decode(line + '\n'))
                chain.push_back(std::move(*intent));
    // The current record is newer than the owed ones, so it goes last.
    if (auto intent = record_.load())
        chain.push_back(std::move(*intent));
    const auto forget = [this] {
        record_.remove();
        owedRecord_.remove();
    };
    if (chain.empty()) {
        forget();  // one that cannot be read cannot be finished either
        return;
    }
    const CancelToken never;
    const DiskWriting disk = writing(never);
    std::vector<NotePath> left;
    for (std::size_t index = 0; index < chain.size(); ++index) {
        // With three in the chain, the first is given the second and third, and the last is given
        // none.
        std::vector<Relocation> later;
        for (std::size_t next = index + 1; next < chain.size(); ++next)
            later.push_back(chain[next].relocation);
        DiskMoves moving(disk, {});
        moving.finish(chain[index], later);
        left.insert(left.end(), moving.linksLeft().begin(), moving.linksLeft().end());
    }
    keepLinksLeft(chain.back().relocation.action(), left);
    // Removed only after the whole chain, so another interruption leaves the records for the next
    // run.
    forget();
}

void ProjectFolder::heldLinksSaved()
{
    const std::lock_guard lock(linksLeftLock_);
    // Does nothing unless a record is held, so a second call is harmless to a later relocation's
    // record.
    if (std::exchange(recordHeld_, false)) {
        record_.remove();
        owedRecord_.remove();
    }
}

std::optional<std::unordered_set<ProjectItem>> ProjectFolder::takeStayed()
{
    const std::lock_guard lock(linksLeftLock_);
    // Handed over once: a second call gets nothing until another relocation fails.
    return std::exchange(stayed_, std::nullopt);
}

void ProjectFolder::keepLinksLeft(WriteAction action, const std::vector<NotePath>& notes)
{
    const std::lock_guard lock(linksLeftLock_);
    // An empty list clears what an earlier relocation left, so an old report is not shown after a
    // clean one.
    if (notes.empty())
        linksLeft_.reset();
    else
        linksLeft_ = FailedWrite {action, WriteFailure::linksLeft, notes};
}

std::optional<FailedWrite> ProjectFolder::takeLinksLeft()
{
    const std::lock_guard lock(linksLeftLock_);
    return std::exchange(linksLeft_, std::nullopt);
}

std::shared_ptr<LinkRestoration> ProjectFolder::takeRewritten()
{
    const std::lock_guard lock(linksLeftLock_);
    return std::exchange(rewritten_, nullptr);
}

PortWrite<std::vector<TrashedItem>> ProjectFolder::trash(std::vector<ProjectItem> items, CancelToken cancel)
{
    // Trashing and putting back are given trashRecord_, which finishInterruptedTrash reads.
    // Deleting and emptying are not, so they are not resumed.
    co_return co_await runOn(*executor_, [&] { return DiskTrash(writing(cancel), &trashRecord_).trash(items); });
}

PortWrite<void> ProjectFolder::putBack(std::vector<TrashedItem> items, CancelToken cancel)
{
    co_return co_await runOn(*executor_, [&] { return DiskTrash(writing(cancel), &trashRecord_).putBack(items); });
}

void ProjectFolder::finishInterruptedTrash()
{
    const auto bytes = trashRecord_.loadBytes();
    if (!bytes)
        return;
    const auto intent = TrashIntent::decode(*bytes);
    trashRecord_.remove();  // finished now, or not at all: one that failed once fails again
    if (!intent)
        return;
    const CancelToken never;
    const DiskWriting disk = writing(never);
    const bool trashing = intent->kind == TrashIntent::Kind::trash;
    // Made without a record, so finishing does not write a new one.
    const auto done = DiskTrash(disk).complete(*intent);
    const QString what = trashing ? QStringLiteral("move to trash") : QStringLiteral("put back");
    if (done) {
        AppLog::app(AppLog::Level::notice,
                    AppLog::format(u"%{public}s finished after an interruption: %{public}ld of %{public}ld items moved now",
                                   {what, *done, static_cast<std::int64_t>(intent->items.size())}));
        return;
    }
    AppLog::app(AppLog::Level::error, AppLog::format(u"%{public}s not finished after an interruption: %{public}s",
                                                     {what, done.error()}));
    // Told like the links a finished move left, unless those are told already.
    const std::lock_guard lock(linksLeftLock_);
    // A relocation finished after this would overwrite or clear the failure through keepLinksLeft,
    // so interrupted relocations need to be finished first.
    if (!linksLeft_)
        linksLeft_ = FailedWrite {trashing ? WriteAction::trash : WriteAction::putBack, done.error()};
}

PortWrite<void> ProjectFolder::deleteNow(std::vector<ProjectItem> items, CancelToken cancel)
{
    co_return co_await runOn(*executor_, [&] { return DiskTrash(writing(cancel)).deleteNow(items); });
}

PortWrite<void> ProjectFolder::emptyTrash(CancelToken cancel)
{
    co_return co_await runOn(*executor_, [&] { return DiskTrash(writing(cancel)).emptyTrash(); });
}

}  // namespace pennwick
