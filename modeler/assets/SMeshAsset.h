#pragma once

#include "geometry/SMeshLod.h"

#include <memory>
#include <string>

namespace Verdaxion
{
class CCore;
}

// A mesh asset with three levels of detail and the settings that bring its
// files into the system's frame (Z up, right-handed) at load. The values a
// library gives a new mesh are CAssets'; these are the record's own.
struct SMeshAsset
{
    static const int kLodCount = 3;

    float WindX = 0.0f;
    float WindY = 0.0f;
    float WindZ = 0.0f;
    // The ripple direction is each vertex's normal, not RippleDir.
    bool RippleDirectionIsNormal = false;
    float RippleDirX = 0.0f;
    float RippleDirY = 0.0f;
    float RippleDirZ = 0.0f;
    // Axes negated after the orientation: 0 none, 1 X, 2 Y, 3 Z, 4 XY, 5 XZ,
    // 6 YZ, 7 XYZ.
    int Flip = 0;
    // Axis orientation of the files; 6 (Z up, right-handed) keeps them.
    int Orient = 6;
    int SpineStyle = 0;
    int PivotStyle = 0;
    std::string Name;
    // The run-time model a .vrt file loaded into; copies of the record share
    // it, and the last holder frees it. Not stored in files.
    std::shared_ptr<Verdaxion::CCore> RunTimeModel;
    float Weight = 1.0f;
    float CollisionScale = 1.0f;
    // Each level is scaled by its own size instead of level 0's.
    bool Unitized = false;
    // Cleared for good once a level's texture coordinates overlap.
    bool HasUnwrappedUVs = true;
    SMeshLod Lods[kLodCount];
    int ID = -1;
    // Turn faces to agree with the vertex normals at load.
    bool FixWinding = false;
    // Reverse the normals at load.
    bool FlipNormals = false;
    // The geometry is stored in the model file instead of read from files.
    bool Embedded = false;
    // The mesh gathers the geometry of the nodes that use it.
    bool Collection = false;
    // Size of the mesh's own geometry before collected geometry is appended,
    // and the collection's anchor; not stored in files.
    int CollectionBaseVertexCount = 0;
    int CollectionBaseIndexCount = 0;
    float CollectionAnchor[3] = {0.0f, 0.0f, 0.0f};
    // Level 0 holds the gathered positions in model units (relative to the
    // anchor) and Extents is stale until the gathering is finished
    // (CAssets::FinishCollectionMeshes); not stored in files.
    bool CollectionInModelUnits = false;
};
