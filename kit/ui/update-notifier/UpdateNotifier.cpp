/*
 * Holds the abstract notifier's out-of-line destructor and its generated meta-object code.
 */
#include "kit/ui/update-notifier/UpdateNotifier.h"

namespace pennwick {

UpdateNotifier::~UpdateNotifier() = default;

}  // namespace pennwick

#include "moc_UpdateNotifier.cpp"
