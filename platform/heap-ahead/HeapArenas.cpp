/*
 * Caps the process at two glibc heap arenas through mallopt.
 */
#include "platform/heap-ahead/HeapArenas.h"

#include <malloc.h>

namespace pennwick {

void shareHeapArenas() { ::mallopt(M_ARENA_MAX, 2); }

}  // namespace pennwick
