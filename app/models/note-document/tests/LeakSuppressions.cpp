// fontconfig keeps its caches for the life of the process; they are not ours to answer for.
#include "testing/LeakSuppressions.h"
