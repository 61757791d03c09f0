// Broken: the settings reach up to a compile step.
#include "raw/Writer.h"
