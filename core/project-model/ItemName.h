#pragma once

#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"

#include <QString>

namespace pennwick {

// The rules every name typed by the user passes before a note or folder gets it.
namespace ItemName {
// Trims white space and line breaks, then refuses an empty name, a leading ".", "/",
// ":" and control, line or paragraph separators. Returns the trimmed name.
Expected<QString, WriteFailure> validate(QStringView name);
// The basic check alone, on the name as it is.
Expected<void, WriteFailure> check(QStringView name);
bool isBlank(QStringView name);
}  // namespace ItemName

}  // namespace pennwick
