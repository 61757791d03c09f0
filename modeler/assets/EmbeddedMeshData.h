#pragma once

class ZelMasterXMLInterface;
struct SMeshAsset;

// One level of detail of an embedded mesh as a child of the cursor element
// ("Mesh" for level 0, "Lod_1" and "Lod_2" for the others).

// Writes "EmbeddedData_v7" (counts, the level's arrays byte for byte, both
// boxes and the scale) when the level has vertices and triangles; a level
// without quads is written with no quad block and gets them when read.
void WriteEmbeddedMeshLod(ZelMasterXMLInterface& xml, const SMeshAsset& mesh, int nLevel);

// Reads the level from "EmbeddedData_v7", "EmbeddedData_v6" or the oldest
// "EmbeddedData" into the emptied level. Counts are checked against the text
// before anything is sized; a failed decode, a partial face or an index past
// the vertices empties the level with a warning. Boxes are those of the
// vertices unless the stored ones are valid.
void ReadEmbeddedMeshLod(ZelMasterXMLInterface& xml, SMeshAsset& mesh, int nLevel);
