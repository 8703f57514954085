#include "testing/LeakSuppressions.h"
