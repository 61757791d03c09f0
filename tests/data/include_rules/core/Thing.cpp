#include "Core/Thing.h"
#include "ZelBox.h" // broken: core uses zel
