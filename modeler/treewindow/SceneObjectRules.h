#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"

// What the tree window's force, degradation and wind controls decide without
// widgets or GL: where a new force goes, what the degradation button sets
// and the values the wind menu's entries carry.
namespace SceneObjectRules
{
// Menu data from this value on adds a mesh force bound to mesh (data - 9).
const int kMeshForceDataBase = 9;
// "Force:Type" of a mesh force.
const int kMeshForceKind = 6;
const int kForceKindCount = 9;

// afRay: near point then far point of the last mouse ray (all equal while
// none was stored). The origin without a ray; else the ray's point nearest
// the box centre, moved onto the ground (z = 0) when it lies below it.
ZelVector3 PlaceNewForce(const float afRay[6], const ZelBox& box);

// The three root-generator switches the degradation button works on.
struct DegradationFlags
{
    bool m_bDegradation = false;
    bool m_bInteractive = false;
    bool m_bLowDetail = false;
    bool Any() const { return m_bDegradation || m_bInteractive || m_bLowDetail; }
    friend bool operator==(const DegradationFlags& a, const DegradationFlags& b)
    {
        return a.m_bDegradation == b.m_bDegradation && a.m_bInteractive == b.m_bInteractive &&
               a.m_bLowDetail == b.m_bLowDetail;
    }
};

// One press of the degradation button: with any flag on, remembers them in
// saved and answers all off; with all off, answers the remembered ones.
DegradationFlags PressDegradationButton(const DegradationFlags& current, DegradationFlags& saved);

// The integers the wind menu's entries carry.
enum WindMenuValue
{
    kWindEnabled = 0,
    kWindEditGlobal = 1,
    kWindEditSelected = 2,
    kWindFanAlways = 3,
    kWindFanWhenOn = 4,
    kWindFanNever = 5,
    kWindGusting = 6,
    kWindCopy = 7,
    kWindPaste = 8,
    kWindWizard = 9,
    kWindConditionsFirst = 100,
    kWindConditionsLast = 104,
};
} // namespace SceneObjectRules
