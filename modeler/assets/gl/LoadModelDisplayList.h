#pragma once

#include <cstdint>
#include <string>

// Compiles level 0 of a text mesh file (.vqm) into a new display list of
// triangles (normal, first texture coordinates, position per vertex) for
// the scene objects shipped as models: the light, the wind fan, the forces.
// Always answers a new list name; the list is empty, after
// "<error>Failed to load model '%s'." names the path, when the file cannot
// be read, and empty without a message when it holds no triangles. Needs a
// current GL context.
uint32_t LoadModelDisplayList(const std::string& strPath);
