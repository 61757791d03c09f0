// Broken: a folder with no place in the order.
#include "raw/Writer.h"
