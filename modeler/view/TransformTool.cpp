/*
 * Converts between the forms the transform tool takes: flag bits, mode numbers, handle ids,
 * display names and axis masks. RemapHandle turns a raw hit id into the active tool's own id,
 * which HandleName and AxisMask then accept. The functions keep no changing state, and the lookups
 * answer an unknown value with 0, false or null.
 */
#include "view/TransformTool.h"

namespace TransformTool
{
bool IsAxisOn(int32_t nFlags, int nAxis)
{
    // Each entry joins one axis's bits from all three tools, so callers need not know which tool
    // is active: flags of 0x200 turn on axis 2.
    static constexpr int32_t kAxisBits[3] = {kTranslateX | kRotateX | kScaleX, kTranslateY | kRotateY | kScaleY,
                                             kTranslateZ | kRotateZ | kScaleZ};
    return nAxis >= 0 && nAxis < 3 && (nFlags & kAxisBits[nAxis]) != 0;
}

int32_t FlagsFromMode(int nMode)
{
    switch (nMode)
    {
    case 1:
        return kTranslate;
    case 2:
        return kRotate;
    case 3:
        return kScale;
    default:
        return 0;
    }
}

int ModeFromFlags(int32_t nFlags)
{
    // If bits of several tools are set, the first match wins: 0x9 holds translate X and rotate X
    // and gives 1.
    if (IsTranslate(nFlags))
        return 1;
    if (IsRotate(nFlags))
        return 2;
    if (IsScale(nFlags))
        return 3;
    return 0;
}

int32_t RemapHandle(int32_t nFlags, int32_t nHandle)
{
    if (IsRotate(nFlags))
    {
        // Arrow Y, id 2, becomes ring Y: 2 + (7 - 1) = 8.
        if (nHandle >= kMoveX && nHandle <= kMoveZ)
            return nHandle + (kRingX - kMoveX);
        // Rotation has nothing to match a corner or the uniform handle, so such a hit counts as a
        // miss.
        if ((nHandle >= kMoveXY && nHandle <= kMoveXZ) || nHandle == kSizeXYZ)
            return kNone;
        return nHandle;
    }
    // Arrows and corners share one offset because both id ranges run in the same order: corner xz
    // becomes 6 + (11 - 1) = 16.
    if (IsScale(nFlags) && nHandle >= kMoveX && nHandle <= kMoveXZ)
        return nHandle + (kSizeX - kMoveX);
    return nHandle;
}

const char* HandleName(int32_t nHandle)
{
    // Indexed by handle id, so the order must follow the Handle enum.
    static const char* const kNames[kHandleCount] = {
        "none",          "translate [x]",  "translate [y]",  "translate [z]", "translate [xy]", "translate [yz]",
        "translate [xz]", "rotate [x]",    "rotate [y]",     "rotate [z]",    "rotate [tumble]", "scale [x]",
        "scale [y]",     "scale [z]",      "scale [xy]",     "scale [yz]",    "scale [xz]",      "scale [xyz]"};
    return nHandle >= 0 && nHandle < kHandleCount ? kNames[nHandle] : nullptr;
}

const char* CoordinateSystemName(int32_t nSystem)
{
    static const char* const kNames[3] = {"global", "parent", "local"};
    return nSystem >= 0 && nSystem < 3 ? kNames[nSystem] : nullptr;
}

int AxisMask(int32_t nHandle)
{
    switch (nHandle)
    {
    case kMoveX:
    case kSizeX:
        return 1;
    case kMoveY:
    case kSizeY:
        return 2;
    case kMoveZ:
    case kSizeZ:
        return 4;
    case kMoveXY:
    case kSizeXY:
        return 3;
    case kMoveYZ:
    case kSizeYZ:
        return 6;
    case kMoveXZ:
    case kSizeXZ:
        return 5;
    case kSizeXYZ:
        return 7;
    // Rings, the tumble disc and unknown ids act on no single coordinate.
    default:
        return 0;
    }
}
} // namespace TransformTool
