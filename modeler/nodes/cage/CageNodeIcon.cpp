// The cage generator's icon file, relative to the application directory
// (bound by CageDrawing).

#include "nodes/cage/CageNode.h"

const char* const CCageNode::s_pIconPath = "/../app_data/generator_cage.tga";
