#pragma once

#include <cstdint>

// Type codes of property values (ZelVariant) and declared property types
// (ZelProperty). Codes that are not listed are not value types.
enum ZelPropertyType : uint32_t
{
    ZEL_TYPE_UNINITIALIZED = 0,
    ZEL_TYPE_BOOLEAN = 2,
    ZEL_TYPE_INTEGER = 3,
    ZEL_TYPE_REAL = 4,
    ZEL_TYPE_STRING = 6,
    ZEL_TYPE_FILENAME = 7,
    ZEL_TYPE_FOLDER = 8,
    ZEL_TYPE_COLOR = 9,            // packed: alpha 24-31, blue 16-23, green 8-15, red 0-7
    ZEL_TYPE_INTERP_COLOR = 10,    // only a creation code; the property made is a Color
    ZEL_TYPE_INPUT_OBJECT = 16,
    ZEL_TYPE_DISPLAY_OBJECT = 17,
    ZEL_TYPE_DISPLAY_SYSTEM = 18,
    ZEL_TYPE_MANIPULATOR_OBJECT = 19,
    ZEL_TYPE_CONTAINER_OBJECT = 20,
    ZEL_TYPE_CURVE = 22            // curve properties of the editor panels
};

// The display name of a type code ("Boolean", "Integer" ...; "Unknown" for
// codes that are not in the table).
const char* ZelPropertyTypeName(uint32_t uiType);

// The tests below are inline: every value made, copied or freed asks one.
// True for String, Filename and Folder.
inline bool ZelIsTextType(uint32_t uiType)
{
    return uiType == ZEL_TYPE_STRING || uiType == ZEL_TYPE_FILENAME || uiType == ZEL_TYPE_FOLDER;
}
// True for the object reference codes 16-20.
inline bool ZelIsObjectType(uint32_t uiType)
{
    return uiType >= ZEL_TYPE_INPUT_OBJECT && uiType <= ZEL_TYPE_CONTAINER_OBJECT;
}
// True for the codes a ZelVariant can hold (2-4, 6-9, 16-20).
inline bool ZelIsValueType(uint32_t uiType)
{
    return (uiType >= ZEL_TYPE_BOOLEAN && uiType <= ZEL_TYPE_REAL) ||
           (uiType >= ZEL_TYPE_STRING && uiType <= ZEL_TYPE_COLOR) || ZelIsObjectType(uiType);
}
