/*
 * Holds jobs in a queue until the first of two events: the note's state turning open or failed, or
 * a single-shot timer running out. Both lead to release(), which acts once; from then on add()
 * runs a job on the spot instead of queueing it.
 */
#include "app/shell/AfterNamedNote.h"

#include "app/models/note-document/OpenNote.h"
#include "kit/ui/FirstPaint.h"

#include <QWidget>

namespace pennwick {

AfterNamedNote::AfterNamedNote(OpenNote& note, QWidget* window, std::chrono::milliseconds patience)
    : window_(window)
{
    connect(&note, &OpenNote::stateChanged, this, [this, &note] {
        const OpenNote::State::Kind kind = note.state().kind();
        if (kind == OpenNote::State::Kind::open || kind == OpenNote::State::Kind::failed)
            release(true);
    });
    patience_.setSingleShot(true);
    connect(&patience_, &QTimer::timeout, this, [this] { release(false); });
    patience_.start(patience);
}

void AfterNamedNote::add(std::function<void()> job)
{
    if (released_)
        job();
    else
        jobs_.push_back(std::move(job));
}

void AfterNamedNote::release(bool afterPaint)
{
    if (released_)
        return;
    released_ = true;
    patience_.stop();
    // The closure takes the jobs with it and refers to nothing of this object, so they can wait
    // for the paint without it.
    auto jobs = std::exchange(jobs_, {});
    const auto run = [jobs = std::move(jobs)] {
        for (const auto& job : jobs)
            job();
    };
    // The note is drawn in the paint that follows its opening.
    if (afterPaint && window_ && window_->isVisible())
        FirstPaint::after(window_, run);
    else
        run();
}

}  // namespace pennwick
