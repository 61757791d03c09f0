/*
 * Holds the process-wide choice of coordinate system as a type number and the object that
 * implements it. SetCoordSys picks one of four built-in objects or the caller's own, and the
 * getters read the choice back. Until the first successful call the choice is right-handed with Z
 * up. The state has no lock, so a switch must not overlap a read on another thread.
 */
#include "Core/CoordSys.h"

#include "Core/DefaultCoordinateSystem.h"
#include "Core/LHCS_Yup.h"
#include "Core/LHCS_Zup.h"
#include "Core/RHCS_Yup.h"

namespace Verdaxion
{

namespace
{

const CDefaultCoordinateSystem  c_cDefault;
const CRHCS_Yup                 c_cRightHandedYUp;
const CLHCS_Zup                 c_cLeftHandedZUp;
const CLHCS_Yup                 c_cLeftHandedYUp;

// Number and object change together.
struct SCurrent
{
    int                     m_nType;
    const CCoordSysBase*    m_pObject;
};

SCurrent g_sCurrent = { COORD_SYS_RIGHT_HANDED_Z_UP, &c_cDefault };

} // namespace

// Only the address of pCustom is kept, so the object must outlive its use as the current system;
// for the built-in types pCustom is ignored.
bool SetCoordSys(int nType, const CCoordSysBase* pCustom)
{
    const CCoordSysBase* pObject = nullptr;
    switch (nType)
    {
    case COORD_SYS_RIGHT_HANDED_Z_UP:   pObject = &c_cDefault; break;
    case COORD_SYS_RIGHT_HANDED_Y_UP:   pObject = &c_cRightHandedYUp; break;
    case COORD_SYS_LEFT_HANDED_Z_UP:    pObject = &c_cLeftHandedZUp; break;
    case COORD_SYS_LEFT_HANDED_Y_UP:    pObject = &c_cLeftHandedYUp; break;
    case COORD_SYS_CUSTOM:              pObject = pCustom; break;
    default:                            break;
    }
    // Catches both an unknown type and a custom type without an object. The previous choice stays
    // in force, so the current pointer is never null.
    if (!pObject)
        return false;

    g_sCurrent.m_nType = nType;
    g_sCurrent.m_pObject = pObject;
    return true;
}

int GetCoordSysType()
{
    return g_sCurrent.m_nType;
}

const char* GetCoordSysName(int nType)
{
    switch (nType)
    {
    case COORD_SYS_RIGHT_HANDED_Z_UP:   return "right-handed, Z up";
    case COORD_SYS_RIGHT_HANDED_Y_UP:   return "right-handed, Y up";
    case COORD_SYS_LEFT_HANDED_Z_UP:    return "left-handed, Z up";
    case COORD_SYS_LEFT_HANDED_Y_UP:    return "left-handed, Y up";
    case COORD_SYS_CUSTOM:              return "custom";
    default:                            return "unknown";
    }
}

const CCoordSysBase& GetCoordSys()
{
    return *g_sCurrent.m_pObject;
}

} // namespace Verdaxion
