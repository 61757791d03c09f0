// The subdivision generator's icon file, relative to the application
// directory (bound by SubDivDrawing).

#include "nodes/subdiv/SubDivNode.h"

const char* const CSubDivNode::s_pIconPath = "/../app_data/generator_subdiv.tga";
