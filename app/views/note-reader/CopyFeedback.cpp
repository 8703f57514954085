/*
 * Counts copies and keeps a confirmation flag that a single-shot timer clears, with changed()
 * emitted only when the flag flips.
 */
#include "app/views/note-reader/CopyFeedback.h"

namespace pennwick {

CopyFeedback::CopyFeedback(int milliseconds, QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(milliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        showsCopied_ = false;
        emit changed();
    });
}

void CopyFeedback::copied()
{
    ++copies_;
    // Starting a running timer begins its interval again: at 2000 ms, a second copy 1500 ms after
    // the first keeps the confirmation until 3500.
    timer_.start();
    if (!showsCopied_) {
        showsCopied_ = true;
        emit changed();
    }
}

QString CopyFeedback::title(bool showsCopied)
{
    return showsCopied ? tr("Copied") : tr("Copy");
}

QString CopyFeedback::symbol(bool showsCopied)
{
    return showsCopied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
}

QString CopyFeedback::accessibleName(bool showsCopied)
{
    return showsCopied ? tr("Copied") : tr("Copy the code");
}

}  // namespace pennwick

#include "moc_CopyFeedback.cpp"
