/*
 * Narrows the library's wiki targets to the names one note's links use, looking again when either
 * side changes.
 */
#include "app/models/browsing/LinkedTargets.h"

namespace pennwick {

LinkedTargets::LinkedTargets(Library& library, QObject* parent) : QObject(parent), library_(library)
{
    connect(&library_, &Library::wikiTargetsChanged, this, &LinkedTargets::follow);
    follow();
}

void LinkedTargets::setText(QStringView text)
{
    WikiNames names = WikiNames::in(text);
    if (names == names_)
        return;
    names_ = std::move(names);
    follow();
}

void LinkedTargets::follow()
{
    WikiTargets now = names_.among(library_.wikiTargets());
    if (now == *targets_)
        return;
    // A new object replaces the old one, so a reader still holding the earlier pointer keeps its
    // set unchanged.
    targets_ = std::make_shared<const WikiTargets>(std::move(now));
    emit changed();
}

}  // namespace pennwick

#include "moc_LinkedTargets.cpp"
