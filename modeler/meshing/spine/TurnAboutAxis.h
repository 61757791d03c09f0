#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

// A right-handed turn of a vector about a unit axis.
inline ZelVector3 TurnAboutAxis(const ZelVector3& v, const ZelVector3& vAxis, float fDegrees)
{
    ZelMatrix3 turn;
    turn.SetIdentity();
    turn.RotateAxis(vAxis, fDegrees);
    return turn * v;
}
