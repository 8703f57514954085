#pragma once

#include <QString>

namespace pennwick {

// The three ways an update check can fail. Their names are also their text form,
// which the update log prints.
enum class UpdateFailure {
    unreachable,    // the site did not answer with a 200: no connection, time-out, redirect, other status
    unreadable,     // bytes arrived but are too many or not a manifest
    unknownFormat,  // a manifest of a format this version does not know
};

QString toString(UpdateFailure failure);

}  // namespace pennwick
