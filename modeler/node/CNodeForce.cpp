/*
 * Supplies the no-effect growth answers: ApplyForce overwrites vResult with zero rather than
 * adding to it, and TestCollision leaves the direction as it was.
 */
#include "node/CNodeForce.h"

#include "ZelMatrix3.h"
#include "ZelVector3.h"

void CNodeForce::ApplyForce(float, const ZelVector3&, const ZelMatrix3&, const ZelVector3&, const ZelMatrix3&,
                            const ZelVector3&, const ZelVector3&, ZelVector3& vResult) const
{
    vResult = ZelVector3();
}

int CNodeForce::TestCollision(const ZelVector3&, const ZelVector3&, ZelVector3&, float, float, float, float) const
{
    return kCollisionNone;
}
