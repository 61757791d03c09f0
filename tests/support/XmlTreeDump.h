#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

// The tree under top as text, a line per node (depth, kind, name, value,
// attributes), so that two parses compare equal exactly when they read
// alike. spliceAt (with items): that element reads as holding the items
// (node structures of other documents) in place of its own children.
std::string XmlTreeDump(const pugi::xml_node& top, const pugi::xml_node& spliceAt = pugi::xml_node(),
                        const std::vector<const void*>* pItems = nullptr);
