#pragma once

#include "Core/CoordSysBase.h"

namespace Verdaxion
{

// Convention numbers: 0 right-handed Z up (the internal one and the start
// value), 1 right-handed Y up, 2 left-handed Z up, 3 left-handed Y up, 4 a
// caller-supplied custom object.
enum ECoordSysType
{
    COORD_SYS_RIGHT_HANDED_Z_UP = 0,
    COORD_SYS_RIGHT_HANDED_Y_UP = 1,
    COORD_SYS_LEFT_HANDED_Z_UP = 2,
    COORD_SYS_LEFT_HANDED_Y_UP = 3,
    COORD_SYS_CUSTOM = 4
};

// Makes a convention current (also known as SelectCoordinateSystem). A number
// outside 0-4, or 4 without a custom object, is refused: false, and the
// previous number and object stay current, so a conversion always has an object.
bool                    SetCoordSys(int nType, const CCoordSysBase* pCustom = nullptr);

// The current convention number (also known as GetCoordinateSystem).
int                     GetCoordSysType();

// The name of a convention number 0-4; "unknown" for any other number.
const char*             GetCoordSysName(int nType);

// The current coordinate-system object; never null.
const CCoordSysBase&    GetCoordSys();

} // namespace Verdaxion
