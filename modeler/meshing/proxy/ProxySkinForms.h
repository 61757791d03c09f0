#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cstdint>

struct ProxyBillboardData;
struct SMeshAsset;
struct SMeshLod;
class NodeSkin;

// The three skins a proxy is drawn with, built in a frame whose rows X, Y and
// Z are the proxy's axes (it stands along Z) at its start point. Every form
// sets the skin's proxy flag.
class ProxySkinForms
{
public:
    // Skin flag every proxy form sets (a bit the skin itself leaves alone).
    static constexpr std::uint8_t kSkinFlagProxy = 0x08;

    // A three-sided pyramid with an open base: base corners at angles
    // -i x 120 degrees in the X-Y plane, tip at fHeight along Z. Positions are
    // absolute.
    static void BuildSpike(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fRadius,
                           float fHeight);
    // Two crossed cards, image 0 in the X-Z plane and the quarter-turn image
    // in the Y-Z plane, sized by fSize; positions relative to the start.
    // Writes the card height; the data must be usable.
    static void BuildBillboardCross(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fSize,
                                    const ProxyBillboardData& billboards, float& fHeight);
    // A copy of the mesh level turned into the frame and scaled by fScale;
    // positions absolute, indices as they are.
    static void BuildMesh(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fScale,
                          const SMeshLod& lod);
    // The form a mesh asset gives at size fSize: a run-time tree its
    // billboard cross (a spike when it has none the cards can show), a mesh
    // with triangles its finest level (nothing when an index names no
    // vertex), anything else (none too) the spike. True for the mesh form.
    static bool BuildAssetForm(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fSize,
                               float fSpikeRadius, const SMeshAsset* pMesh, float& fSpikeHeight);
};
