#include "core/project-model/TitleKeys.h"

#include "core/text/LocalizedOrder.h"

#include <algorithm>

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

TitleHead titleHeadOf(const QByteArray& key)
{
    TitleHead head{0, 0};
    const qsizetype length = std::min<qsizetype>(key.size(), 16);
    for (qsizetype b = 0; b < length; ++b)
        head[std::size_t(b / 8)] |= std::uint64_t(std::uint8_t(key[b])) << (56 - 8 * (b % 8));
    return head;
}

TitleHead TitleKeys::headOf(const NotePath& note) const
{
    if (const auto found = keys_.find(note); found != keys_.end())
        return titleHeadOf(found->second);
    return titleHeadOf(text::localizedSortKey(note.title(), locale_));
}

void TitleKeys::reset(QString locale)
{
    locale_ = std::move(locale);
    keys_.clear();
}

}  // namespace pennwick
