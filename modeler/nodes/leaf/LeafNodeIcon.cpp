// The leaf generator's icon file, relative to the application directory
// (bound by LeafDrawing).

#include "nodes/leaf/LeafNode.h"

const char* const CLeafNode::s_pIconPath = "/../app_data/generator_leaf.tga";
