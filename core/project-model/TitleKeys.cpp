#include "core/project-model/TitleKeys.h"

#include "core/text/LocalizedOrder.h"

namespace pennwick {

const QByteArray& TitleKeys::of(const NotePath& note)
{
    const auto found = keys_.find(note);
    if (found != keys_.end())
        return found->second;
    return keys_.emplace(note, text::localizedSortKey(note.title(), locale_)).first->second;
}

void TitleKeys::reset(QString locale)
{
    locale_ = std::move(locale);
    keys_.clear();
}

}  // namespace pennwick
