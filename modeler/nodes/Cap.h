#pragma once

#include "node/NodeSkin.h"
#include "nodes/CapRing.h"

#include <vector>

struct SpineVertex;

// The end cap of one spine part at one level of detail: a disc of concentric
// rings that closes the part's last branch ring, with its own skin. Owned by
// its part; the branch stage creates, fills and builds it.
class Cap
{
public:
    Cap() = default;
    Cap(const Cap&) = delete;
    Cap& operator=(const Cap&) = delete;
    ~Cap() = default;

    // Where the cap's vertices and the branch's end rings go while the tree
    // fades to the next level: onto the spine's end point when the next level
    // drops the cap or the branch, else they stay. The branch skin's vertices
    // from the end point's first ring vertex on follow the branch alone.
    void SetNextLodPositions(NodeSkin* pBranchSkin, bool bCapDropsNext, bool bBranchDropsNext);

    SpineVertex* m_pSpineVertex = nullptr; // the part's last spine point, not owned
    NodeSkin m_sSkin;
    // Outer ring first, centre last. Declared after the skin, so destroyed
    // before the skin they point into.
    std::vector<CapRing> m_aRings;
};
