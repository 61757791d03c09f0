/*
 * Holds the table from draw flags to geometry passes and picks the solid primitive of a category.
 * A row's step count must match the steps filled in, because the rest of its four entries are only
 * zeroes.
 */
#include "node/NodeDrawTable.h"

const NodeDrawTable::Row NodeDrawTable::s_aRows[kNumRows] = {
    {kFlagZones, 1, {{Pass::Zone, kCategoryZone, 0}}, false},
    {kFlagBranches,
     4,
     {{Pass::Branch, 0, 0}, {Pass::SubDiv, 1, 0}, {Pass::Cap, 2, 0}, {Pass::SubDivCap, 3, 0}},
     true},
    {kFlagFronds, 1, {{Pass::Frond, 4, 0}}, false},
    {kFlagFacingLeaves, 2, {{Pass::FacingLeaf, 5, 1}, {Pass::FacingLeaf, 7, 2}}, false},
    {kFlagLeafMeshes, 2, {{Pass::LeafMesh, 6, 1}, {Pass::LeafMesh, 8, 2}}, false},
    {kFlagProxies, 1, {{Pass::Proxy, kCategoryProxy, 0}}, false},
};

int NodeDrawTable::SolidPrimitive(int nCategory, bool bQuadsA, bool bQuadsB, bool bQuadsC)
{
    // Category 2 takes bQuadsA and category 3 bQuadsB, while 4 to 8 and the zone category match no
    // case and keep bQuadsC.
    bool bQuads = bQuadsC;
    switch (nCategory)
    {
    case 0:
    case 2: bQuads = bQuadsA; break;
    case 1:
    case 3: bQuads = bQuadsB; break;
    case kCategoryProxy: bQuads = false; break;
    default: break;
    }
    return bQuads ? kPrimitiveQuads : kPrimitiveTriangles;
}
