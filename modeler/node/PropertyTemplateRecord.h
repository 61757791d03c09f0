#pragma once

#include "ZelPropertyType.h"
#include "ZelVariant.h"

#include <cstdint>
#include <string>
#include <vector>

// One property of a node class's static template: name, type, default,
// bounds, option labels, random seed, curves and behaviour flags. Generators
// make their properties from it, nodes their records and edits.
struct PropertyTemplateRecord
{
    std::vector<std::string> m_vOptions;          // label i stands for value i (Integer only)
    std::string m_strName;                        // colon path, also the property name
    ZelVariant m_vDefault = ZelVariant::FromInt(0);
    ZelVariant m_vVariance = ZelVariant::FromInt(0); // default spread of a curve property
    uint32_t m_eType = ZEL_TYPE_REAL;
    int32_t m_nSeedIndex = -1;                    // index into the class's seed names; -1 none
    int32_t m_nLinkedProperty = -1;               // displacement source of a material property
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    float m_fParentCascade = 0.0f;
    int32_t m_nParentLevel = 0;
    int32_t m_nParentCurvePreset = 1;
    int32_t m_nProfileCurvePreset = 3;

    bool m_bProfileCurve = false;        // curve along the node itself
    bool m_bParentCurve = false;         // curve along the parent
    bool m_bDistributionCurve = false;   // the profile curve is a distribution
    bool m_bLodCurve = false;            // the profile curve is a level-of-detail curve
    bool m_bRandomVariance = true;
    bool m_bHasValue = true;
    bool m_bAffectsSkeleton = false;     // a change marks the node dirty
    bool m_bAffectsGeometry = false;     // a change marks the node's geometry dirty
    bool m_bMaterialReference = false;   // the value is a material id
    bool m_bMaterialGroup = false;       // weighted material rows (a table property)
    bool m_bGeometryColumn = false;      // the rows also hold a geometry
    bool m_bCardsGeometry = false;       // geometry list starts with "Cards"
    bool m_bSimpleLeafGeometry = false;  // geometry list offers "Simple leaf"
    bool m_bDisplacementReference = false; // the value is a displacement id
    bool m_bRebuildPanel = false;
    bool m_bRefreshPanel = false;
    bool m_bUpdatesDependents = false;
    bool m_bRandomScale = false;
    bool m_bReplacesChildren = false;
    bool m_bRebuildsDrawBatches = false;
    bool m_bCurveValue = false;          // curve property even without curves
    bool m_bClampParentCurve = false;
    bool m_bClampProfileCurve = false;
    bool m_bVarianceToNode = false;
    bool m_bSaved = true;                // written to model files (the edit's persistent flag)
    bool m_bRefitsHandDrawn = false;
    bool m_bSpikesGeometry = false;
    bool m_bPlainBooleanEdit = false;    // a Boolean's node edit is a real Boolean
    bool m_bAdvanced = false;            // hidden in the basic view
    bool m_bInheritedGeometry = false;   // geometry list offers "Inherited"

    // A curve property: a parent or profile curve, or flagged as one.
    bool IsCurve() const { return m_bProfileCurve || m_bParentCurve || m_bCurveValue; }
};
