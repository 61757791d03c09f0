/*
 * Translates property type codes into display names.
 */
#include "ZelPropertyType.h"

const char* ZelPropertyTypeName(uint32_t uiType)
{
    switch (uiType)
    {
    case ZEL_TYPE_UNINITIALIZED: return "Uninitialized";
    case ZEL_TYPE_BOOLEAN: return "Boolean";
    case ZEL_TYPE_INTEGER: return "Integer";
    case ZEL_TYPE_REAL: return "Real";
    case ZEL_TYPE_STRING: return "String";
    case ZEL_TYPE_FILENAME: return "Filename";
    case ZEL_TYPE_FOLDER: return "Folder";
    case ZEL_TYPE_COLOR: return "Color";
    case ZEL_TYPE_INTERP_COLOR: return "Interpolated Color";
    case ZEL_TYPE_INPUT_OBJECT: return "Input Object";
    case ZEL_TYPE_DISPLAY_OBJECT: return "Display Object";
    case ZEL_TYPE_DISPLAY_SYSTEM: return "Display System";
    case ZEL_TYPE_MANIPULATOR_OBJECT: return "Manipulator Object";
    case ZEL_TYPE_CONTAINER_OBJECT: return "Container Object";
    // Codes in the gaps, such as 1 or 5, and ZEL_TYPE_CURVE (22) end here. The results are string
    // literals, so they stay valid and must not be freed.
    default: return "Unknown";
    }
}
