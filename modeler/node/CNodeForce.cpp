#include "node/CNodeForce.h"

#include "ZelMatrix3.h"
#include "ZelVector3.h"

void CNodeForce::ApplyForce(float fStrength, const ZelVector3& vBase, const ZelMatrix3& matStart,
                            const ZelVector3& vPosition, const ZelMatrix3& matFrame, const ZelVector3& vStartDirection,
                            ZelVector3& vOut) const
{
    (void)fStrength;
    (void)vBase;
    (void)matStart;
    (void)vPosition;
    (void)matFrame;
    (void)vStartDirection;
    vOut = ZelVector3();
}
