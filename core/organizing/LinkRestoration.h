#pragma once

#include "core/project-model/Paths.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <unordered_map>

namespace pennwick {

// What a move's link rewriting wrote into each note, so that undoing the move gives every
// such note back the bytes it had, as long as nothing changed it since. Rewriting the
// links again for the way back would keep each link's target but not its text.
class LinkRestoration {
public:
    // `before`: the note's place before the move, which is where undoing it brings the
    // note back to; `previous`: its bytes then; `written`: the bytes the rewrite wrote.
    void addNote(const NotePath& before, QByteArray previous, QByteArrayView written);
    // A note the rewrite read and left as it was: undoing the move leaves it so too, where
    // a rewrite for the way back could change how its links are written.
    void addUntouched(const NotePath& before, QByteArrayView bytes);
    // The bytes to give back to the note at `place` (after the undo) whose bytes are now
    // `current`; none when the rewrite did not touch it or something changed it since.
    std::optional<QByteArray> restored(const NotePath& place, QByteArrayView current) const;
    // Whether the rewrite touched the note at `place`, changed since or not.
    bool holds(const NotePath& place) const { return notes_.contains(place); }

    // The open note's links change in its document, not on disk: its text before and
    // after, at its place before the move.
    void addText(const NotePath& before, QString previous, QString written);
    std::optional<QString> restoredText(const NotePath& place, const QString& current) const;

    bool isEmpty() const { return notes_.empty() && !text_; }
    const std::unordered_map<NotePath, std::pair<QByteArray, QByteArray>>& notes() const { return notes_; }

private:
    // By place: the bytes before (null for a note left as it was), and a digest of the
    // bytes written (or left).
    std::unordered_map<NotePath, std::pair<QByteArray, QByteArray>> notes_;
    struct Text {
        NotePath place;
        QString previous;
        QString written;
    };
    std::optional<Text> text_;
};

}  // namespace pennwick
