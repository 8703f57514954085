#include "core/organizing/LinkRestoration.h"

#include <QCryptographicHash>

namespace pennwick {

namespace {

// A digest rather than the bytes: a rename touches hundreds of notes, and the undo keeps
// what it needs for as long as it can be undone.
QByteArray digest(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

void LinkRestoration::addNote(const NotePath& before, QByteArray previous, QByteArrayView written)
{
    notes_.insert_or_assign(before, std::pair {std::move(previous), digest(written)});
}

void LinkRestoration::addUntouched(const NotePath& before, QByteArrayView bytes)
{
    notes_.insert_or_assign(before, std::pair {QByteArray(), digest(bytes)});
}

std::optional<QByteArray> LinkRestoration::restored(const NotePath& place, QByteArrayView current) const
{
    const auto found = notes_.find(place);
    if (found == notes_.end() || found->second.second != digest(current))
        return std::nullopt;
    if (found->second.first.isNull())
        return current.toByteArray();
    return found->second.first;
}

void LinkRestoration::addText(const NotePath& before, QString previous, QString written)
{
    text_ = Text {before, std::move(previous), std::move(written)};
}

std::optional<QString> LinkRestoration::restoredText(const NotePath& place, const QString& current) const
{
    if (!text_ || !(text_->place == place) || text_->written != current)
        return std::nullopt;
    return text_->previous;
}

}  // namespace pennwick
