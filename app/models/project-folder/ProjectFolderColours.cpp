/*
 * Writes a colour label to a set of notes and hands project items to a revealer. Colouring runs on
 * the folder's executor and gathers one event per labelled note, sent together at the end or at
 * the first failure. Revealing runs on the caller's thread and shares revealer_ with its setter
 * under the revealing_ lock.
 */
#include "app/models/project-folder/ProjectFolder.h"

#include "app/models/project-folder/RootedPaths.h"
#include "platform/execution/RunOn.h"
#include "platform/reveal/Revealer.h"

#include <algorithm>

namespace pennwick {

PortWrite<void> ProjectFolder::setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel)
{
    const auto self = shared_from_this();
    // Capturing by reference works because the coroutine frame holds the parameters until the
    // awaited work ends.
    const auto work = [&] { return writeLabels(color, notes, cancel); };
    co_return co_await runOn(*executor_, work);
}

Expected<void, WriteFailure> ProjectFolder::writeLabels(NoteColor color, const std::unordered_set<NotePath>& notes,
                                                        const CancelToken& cancel)
{
    // One order every time, so a failure partway leaves the same notes coloured.
    std::vector<NotePath> ordered(notes.begin(), notes.end());
    std::sort(ordered.begin(), ordered.end());
    std::vector<LibraryEvent> events;
    for (const NotePath& note : ordered) {
        // Cancelling between notes is not a failure: labels already written stay, and their events
        // are still sent.
        if (cancel.isCancelled())
            break;
        const auto labelled = rooted_->setLabel(rooted(note), int(NoteColors::raw(color)));
        if (!labelled) {
            broadcast(std::move(events));
            return Unexpected(WriteFailures::from(labelled.error()));
        }
        if (auto entry = reader_.readNote(note))
            events.push_back(LibraryEvent::noteRead(std::move(*entry)));
        else
            events.push_back(LibraryEvent::noteGone(note));
    }
    broadcast(std::move(events));
    return {};
}

void ProjectFolder::reveal(std::vector<ProjectItem> items)
{
    if (items.empty())
        return;
    QList<QUrl> urls;
    for (const ProjectItem& item : items)
        urls.append(url(item));
    std::shared_ptr<Revealer> revealer;
    {
        const std::lock_guard lock(revealing_);
        if (!revealer_)
            revealer_ = makeDesktopRevealer();
        // This copy keeps the revealer alive outside the lock, even if setRevealer replaces it
        // meanwhile.
        revealer = revealer_;
    }
    revealer->reveal(urls);
}

void ProjectFolder::setRevealer(std::shared_ptr<Revealer> revealer)
{
    // Setting null makes the next reveal build the desktop one again.
    const std::lock_guard lock(revealing_);
    revealer_ = std::move(revealer);
}

}  // namespace pennwick
