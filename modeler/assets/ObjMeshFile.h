#pragma once

#include "assets/SMeshAsset.h"

#include <string>

class ZelTextScanner;

// Reads a Wavefront OBJ file ("v", "vn", "vt" and "f" statements, keywords in
// any letter case; everything else is skipped) into one level of the mesh,
// appending to its vertices, triangle list and quad list. Triangles stay
// triangles, quads go to the quad list, larger faces are cut by the polygon
// tesselator (a fan when it gives nothing). Equal corners are welded into one
// vertex, and the level's new vertices come out in MeshVertexLess order. A
// file without any "vn" gets per position the normalised sum of the unit
// normals of the faces using it; otherwise a corner without a normal gets
// (0, 0, 1). Nothing is appended without at least one position and one face.
//
// Untrusted input: missing numbers read as 0 with a warning, and a face
// whose position reference is 0, not a number or past the positions is
// dropped with a warning naming pSourceName and the line. Texture and normal
// references out of range read as none. A file that gives no face (empty,
// UTF-16, only points or lines) gets a warning saying why. A UTF-8 byte order
// mark is skipped. Nothing happens for a level outside 0 to 2. The scanner's separators are the caller's (spaces and commas).
void ReadObjMeshLod(ZelTextScanner& scanner, SMeshAsset& mesh, int nLevel, const char* pSourceName);

// Appends the level as OBJ text: "v", "vn" and "vt" lines per vertex
// (positions times fScale; numbers "%g" with '.'), then one face per
// triangle, or with bQuads one per quad (a quad whose last two corners agree
// has three), each corner "i/i/i" 1-based. No other statements. False, with
// nothing appended, when an index of the faces written lies past the vertices.
bool WriteObjMeshLod(const SMeshLod& lod, float fScale, bool bQuads, std::string& text);
