#pragma once

#include "ZelBezierSpline.h"
#include "ZelVariant.h"

#include <cstdint>
#include <string>
#include <vector>

// One copied property: what the property bar's group copy keeps of a
// property so that its value can be pasted onto properties of other
// objects. A curve property keeps its curve members, any other property
// its whole value; a table property keeps its row count.
struct PropertyClipboardEntry
{
    // The full name (colon path) of the copied property.
    std::string m_strName;
    // Curve properties only.
    float m_fCurveValue = 0.0f;
    float m_fCurveVariance = 0.0f;
    ZelBezierSpline m_parentCurve;
    ZelBezierSpline m_profileCurve;
    bool m_bCurveEnabled = false;
    float m_fParentCascade = 0.0f;
    int32_t m_nParentLevel = 0;
    // Properties other than curves.
    ZelVariant m_value;
    // Rows of a table property.
    int32_t m_nRowCount = 0;
    bool m_bIsCurve = false;
    bool m_bHasOptions = false;
    // The declared ZelProperty type.
    uint32_t m_uiType = 0;
    // The option names in order, when the property had options.
    std::vector<std::string> m_vOptionNames;
};
