#pragma once

#include "ZelBezierSpline.h"
#include "ZelVariant.h"

#include <cstdint>
#include <string>
#include <vector>

// The settings of one property, saved by name so that they can be applied to
// a property of the same name elsewhere (TakePropertySnapshot and
// ApplyPropertySnapshot in ZelUtility.h). Curve properties keep their value,
// variance, both curves, enabled bit, parent cascade and parent level; every
// other property keeps its value, plus (for the caller) its declared type,
// option names and, for a table, its row count.
//
// A plain value: copying copies both curves and the option names.
class PropertySnapshot
{
public:
    std::string m_strName;
    // Curve properties.
    float m_fValue = 0.0f;
    float m_fVariance = 0.0f;
    ZelBezierSpline m_parentCurve;
    ZelBezierSpline m_profileCurve;
    bool m_bEnabled = false;
    float m_fParentCascade = 1.0f;
    int32_t m_nParentLevel = 0;
    // Other properties.
    ZelVariant m_storedValue = ZelVariant::FromFloat(0.0f);
    int32_t m_nRowCount = 0;
    bool m_bIsCurve = false;
    bool m_bHasOptions = false;
    int32_t m_nDeclaredType = 0;
    std::vector<std::string> m_vOptionNames;
};
