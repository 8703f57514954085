#include "core/project-model/TitleKeys.h"

#include "core/text/LocalizedOrder.h"

namespace pennwick {

const QByteArray& TitleKeys::of(const NotePath& note)
{
    const auto found = keys_.find(note);
    if (found != keys_.end())
        return found->second;
    // Kept for every note sorted by name: in an array of its own length, not the room
    // the collator was given.
    QByteArray key = text::localizedSortKey(note.title(), locale_);
    key.squeeze();
    return keys_.emplace(note, std::move(key)).first->second;
}

void TitleKeys::reset(QString locale)
{
    locale_ = std::move(locale);
    keys_.clear();
}

}  // namespace pennwick
