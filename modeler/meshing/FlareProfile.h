#pragma once

#include "meshing/Flare.h"
#include "meshing/SkinFlare.h"

class HostConsole;
class NodePropertyRecord;

// The two angles of a flare comparison brought within half a turn of each
// other by adding whole turns to the smaller one. The difference is reduced
// with a remainder first, so any twist ends after at most one step.
void UnwrapAngles(float& fA, float& fB);

// One flare's contribution at angle a (radians) and distance d along the
// spine: a ridge falling from the flare's centre to its half width, shaped
// across by pAcross's curve, and fading from the base to its extent, shaped
// along by pAlong's curve; fPinch lowers every point inside the flare and
// fTwist turns the flare by whole turns. 0 outside the flare. Shared by the
// spine meshing and the subdivision skin. Curve faults go to the console.
float EvaluateScaledCurveProperty(HostConsole& console, const SkinFlare& flare, float a, float d,
                                  const NodePropertyRecord* pAcross, const NodePropertyRecord* pAlong, float fPinch,
                                  float fTwist);

// A spine part's flare as the contribution reads it: its length is how far
// up the spine it reaches, its height how far it bulges.
inline SkinFlare ToSkinFlare(const Flare& flare)
{
    SkinFlare skin;
    skin.m_fAngle = flare.m_fAngle;
    skin.m_fHalfWidth = flare.m_fAngularWidth;
    skin.m_fExtent = flare.m_fLength;
    skin.m_fAmount = flare.m_fHeight;
    return skin;
}
