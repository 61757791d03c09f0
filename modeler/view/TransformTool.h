#pragma once

#include <cstdint>

// The transform manipulator's tool as a bit set, its handle ids and their
// names. One tool is active at a time and sets its three axis bits; scale Z
// is 0x200, not 0x100.
namespace TransformTool
{
constexpr int32_t kTranslateX = 0x1;
constexpr int32_t kTranslateY = 0x2;
constexpr int32_t kTranslateZ = 0x4;
constexpr int32_t kRotateX = 0x8;
constexpr int32_t kRotateY = 0x10;
constexpr int32_t kRotateZ = 0x20;
constexpr int32_t kScaleX = 0x40;
constexpr int32_t kScaleY = 0x80;
constexpr int32_t kScaleZ = 0x200;
constexpr int32_t kTranslate = kTranslateX | kTranslateY | kTranslateZ;
constexpr int32_t kRotate = kRotateX | kRotateY | kRotateZ;
constexpr int32_t kScale = kScaleX | kScaleY | kScaleZ;

// Handle ids: arrows 1-3, plane corners 4-6 (xy, yz, xz), rings 7-9, the
// tumble disc 10, scale arrows 11-13, scale corners 14-16, uniform 17.
enum Handle : int32_t
{
    kNone = 0,
    kMoveX = 1,
    kMoveY = 2,
    kMoveZ = 3,
    kMoveXY = 4,
    kMoveYZ = 5,
    kMoveXZ = 6,
    kRingX = 7,
    kRingY = 8,
    kRingZ = 9,
    kTumble = 10,
    kSizeX = 11,
    kSizeY = 12,
    kSizeZ = 13,
    kSizeXY = 14,
    kSizeYZ = 15,
    kSizeXZ = 16,
    kSizeXYZ = 17,
    kHandleCount = 18
};

enum CoordinateSystem : int32_t
{
    kGlobal = 0,
    kParent = 1,
    kLocal = 2
};

inline bool IsTranslate(int32_t nFlags) { return (nFlags & kTranslate) != 0; }
inline bool IsRotate(int32_t nFlags) { return (nFlags & kRotate) != 0; }
inline bool IsScale(int32_t nFlags) { return (nFlags & kScale) != 0; }
// Axis 0, 1, 2 is on when any tool's bit for it is set.
bool IsAxisOn(int32_t nFlags, int nAxis);

// "Manipulator:Mode" None 0, Translate 1, Rotate 2, Scale 3 to flags, and
// back (0 for anything else).
int32_t FlagsFromMode(int nMode);
int ModeFromFlags(int32_t nFlags);

// The hit test's raw id for the tool: the rotate tool turns arrows into
// rings and has no corners; the scale tool shifts 1..6 to 11..16.
int32_t RemapHandle(int32_t nFlags, int32_t nHandle);

// "translate [x]" and the rest, "none" for 0; null outside 0..17.
const char* HandleName(int32_t nHandle);
// "global", "parent", "local"; null outside 0..2.
const char* CoordinateSystemName(int32_t nSystem);

// Which coordinates a handle moves or scales: bit 0 x, bit 1 y, bit 2 z.
int AxisMask(int32_t nHandle);
} // namespace TransformTool
