#include "node/CNode.h"
#include "model/TreeModel.h" // broken: node includes the higher folder model
