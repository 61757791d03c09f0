#pragma once

#include <string>

class CAssets;

// The library mesh a card cut from a material's image goes to: the mesh at
// nReplaceIndex, or for -1 a new mesh named strName. The mesh gets the card's
// settings (embedded, no winding fix, normals kept, weight and collision
// scale 1); its name and other levels stay. Returns the mesh's index, or -1
// with the library unchanged for an index that names no mesh.
int PrepareCutoutMesh(CAssets& assets, int nReplaceIndex, const std::string& strName);
