#include "node/CNode.h" // broken: zel uses modeler_model
