#pragma once

#include "core/project-model/LibraryEvent.h"

#include <cstddef>
#include <deque>

namespace pennwick {

// How many of the waiting events the next slice applies, given the size the slices have
// (`sized`, at most the events waiting, at least one) and whether the library holds no
// note yet.
std::size_t nextSliceEvents(const std::deque<LibraryEvent>& waiting, std::size_t sized, bool first);

}  // namespace pennwick
