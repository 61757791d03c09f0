// The proxy generator's icon file, relative to the application directory
// (bound by ProxyDrawing).

#include "nodes/proxy/ProxyNode.h"

const char* const CProxyNode::s_pIconPath = "/../app_data/generator_proxy.tga";
