/*
 * Gives each update failure its text form.
 */
#include "kit/updates/core/UpdateFailure.h"

namespace pennwick {

QString toString(UpdateFailure failure)
{
    switch (failure) {
    case UpdateFailure::unreachable: return QStringLiteral("unreachable");
    case UpdateFailure::unreadable: return QStringLiteral("unreadable");
    case UpdateFailure::unknownFormat: return QStringLiteral("unknownFormat");
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new one lacks a case.
    return QStringLiteral("unreachable");
}

}  // namespace pennwick
