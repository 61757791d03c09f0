#include "node/CNode.h"
#include "gl/ZelGlThing.h" // broken: gl/ header in modeler_model
