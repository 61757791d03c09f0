#pragma once

class ZelInterpColorProperty;
class ZelProperty;

// Private part of a ZelInterpColorProperty: the property itself and its three
// companions in the same container (none of them owned here).
struct ZelInterpColorPropertyDef
{
    explicit ZelInterpColorPropertyDef(ZelInterpColorProperty* pOwner) : m_pOwner(pOwner) {}

    ZelInterpColorProperty* m_pOwner;
    ZelProperty* m_pHigh = nullptr;          // Color, "<name>:High color"
    ZelProperty* m_pLow = nullptr;           // Color, "<name>:Low color"
    ZelProperty* m_pInterpolation = nullptr; // Real, "<name>:Interpolation"
};
