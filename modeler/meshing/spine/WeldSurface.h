#pragma once

#include "ZelVector3.h"

struct NodeSkinVertex;
struct NodeSkinVertexExtra;

// The surface a branch welds onto, as the weld sees it: rays cast from the
// branch's rings.
class WeldSurface
{
public:
    virtual ~WeldSurface() = default;
    // The surface vertex a ray from vOrigin along the unit vDirection meets;
    // fReach is the length of the spoke the ray follows. nKind: 1 or 2 for
    // a hit on either fork of a forked surface, else 0. False on a miss.
    virtual bool CastRay(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fReach, NodeSkinVertex& hit,
                         NodeSkinVertexExtra& hitExtra, int& nKind) = 0;
    // The level of detail the next rays meet (0 the most detailed, 1 the
    // last); a surface of one level ignores it.
    virtual void SetLevel(float) {}
};
