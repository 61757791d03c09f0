#pragma once

#include "ZelFileResult.h"
#include "assets/SMeshAsset.h"

#include <string>

class ZelTextScanner;

// Reads the text mesh format (.vqm): the triangle count on the first line,
// then one vertex per line, three per triangle: position, normal and texture
// coordinates (required), second texture coordinates (default 0, 0) and colour
// (default 1, 1, 1), separated by spaces, tabs or a comma. Equal vertices are
// merged; the level's vertices come out in MeshVertexLess order and its index
// list follows the file. The level's OrigExtents are widened by the positions,
// not reset. A file that ends early keeps its complete triangles and warns,
// naming pSourceName. Nothing happens for a level outside 0 to 2.
void ReadTextMeshLod(ZelTextScanner& scanner, SMeshAsset& mesh, int nLevel, const char* pSourceName);

// Reads the file into the mesh's level 0. A failure ("Failed to load model")
// when the name is empty or the file does not open; a success otherwise,
// whatever the file holds.
ZelFileResult LoadTextMeshFile(const char* pFileName, SMeshAsset& mesh);

// Appends the level as a text mesh: the triangle count, then for every entry
// of the triangle list the full vertex it names on one line (positions times
// fScale; numbers "%g" with '.'), so shared vertices repeat. False, with
// nothing appended, when an index lies past the vertices.
bool WriteTextMeshLod(const SMeshLod& lod, float fScale, std::string& text);
