#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <vector>

class AssetLibrary;
class CNode;
struct SMaskAsset;

// The placement masks of a child's generator at a point on a parent node,
// with the child's frame there: elevation and slope against the parent's
// bounds, or the texture coordinates under a ray cast at the parent's
// surface against a rectangle or an image. A point's jitter is keyed on its
// coordinates, so the same point always gets the same answer.
class SpinePlacementMasks
{
public:
    SpinePlacementMasks(CNode& parent, AssetLibrary& library);

    // Every mask the ids name passes (an exclusive one inverted; an unknown
    // kind fails); ids the library lacks are skipped.
    bool PassesAll(const std::vector<int>& maskIds, const ZelVector3& vPoint, const ZelMatrix3& matFrame);

private:
    bool TestElevation(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask) const;
    bool TestUvRect(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask);
    bool TestImage(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask);
    // The surface point under a mask's ray; false without a hit.
    bool CastRay(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask, float& fU, float& fV);

    CNode& m_parent;
    AssetLibrary& m_library;
};
