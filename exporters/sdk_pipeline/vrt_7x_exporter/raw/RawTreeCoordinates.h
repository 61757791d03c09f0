#pragma once

#include <cstdint>
#include <vector>

struct SRawBone;
struct SRawLod;
struct SRawSpine;
struct SRawTree;
namespace VerdaxionExporter
{
struct SGeometry;
}

// Conversion of a raw tree, written right-handed with Z up, into the frame
// that "-coordsys" asks for: 0 right-handed Z up (unchanged), 1 right-handed
// Y up, 2 left-handed Z up, 3 left-handed Y up, 5 as 1; 4 and any other
// value convert nothing but the packed directions, which every value
// re-encodes.

// The frame stored with the run-time tree and made current in the core
// library: the value itself for 0 to 3, 1 for 5, 0 for anything else.
int  RecordedCoordinateFrame(int nCoordSys);

// (x, y, z) becomes (x, z, -y) for 1 and 5, (x, -y, z) for 2, (x, z, y) for 3.
void ConvertVector(float* afVector, int nCoordSys);
// Decodes a direction packed as a + b / 100 + c / 10000 (three two-digit
// codes for x, y, z in [-1, 1]), converts it and packs it again. The codes
// are not lossless: y and z shrink by 0.99 and an x code of 100 comes back 0.
void ConvertPackedDirection(float& fPacked, int nCoordSys);
// Reverses the winding for the frames that mirror it (1, 2 and 5): the 2nd
// and 3rd index of every triangle, the 2nd and 4th of every quad. A trailing
// incomplete group is left as it is.
void FlipWinding(std::vector<uint32_t>& vTriangles, std::vector<uint32_t>& vQuads, int nCoordSys);

void ConvertGeometryItem(VerdaxionExporter::SGeometry& sItem, int nCoordSys);
// Facing leaves keep their Offset (the card corner, turned toward the camera at
// run time) and their winding.
void ConvertFacingLeafItem(VerdaxionExporter::SGeometry& sItem, int nCoordSys);
void ConvertBone(SRawBone& sBone, int nCoordSys);
void ConvertSpine(SRawSpine& sSpine, int nCoordSys);
// Facing-leaf items take ConvertFacingLeafItem when bFacingLeavesApart is
// set, else ConvertGeometryItem like the other kinds.
void ConvertLodGeometry(SRawLod& sLod, int nCoordSys, bool bFacingLeavesApart);
// Collision objects, bounds (kept a box with Min <= Max; an empty box stays
// empty) and every LOD, in place. A raw tree is converted once.
void ConvertRawTreeCoordinates(SRawTree& sTree, int nCoordSys);
