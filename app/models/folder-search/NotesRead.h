#pragma once

#include "core/project-model/Paths.h"
#include "platform/execution/CancelToken.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <QByteArray>

#include <functional>
#include <unordered_set>
#include <vector>

namespace pennwick {

// Whether a note, given its bytes, is one of those looked for. Called on several threads
// at once.
using NoteBytesTest = std::function<bool(const NotePath& note, const QByteArray& bytes)>;

// The notes among `notes` whose bytes pass `test`, each read once. Reads run at once on
// the shared pool, the calling thread taking part (`shareWork`); the token is looked at
// before each few notes, and once cancelled the notes found so far are returned. A note
// that is a link, not a regular file, larger than a note may be or unreadable is left out.
std::unordered_set<NotePath> notesPassing(const RootedFolder& root, std::vector<NotePath> notes,
                                          const CancelToken& cancel, const NoteBytesTest& test);

}  // namespace pennwick
