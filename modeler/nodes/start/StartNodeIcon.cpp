// The Tree generator's icon file, relative to the application directory
// (bound by StartDrawing).

#include "nodes/start/StartNode.h"

const char* const CStartNode::s_pIconPath = "/../app_data/generator_tree.tga";
