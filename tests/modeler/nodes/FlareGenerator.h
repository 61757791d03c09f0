/*
 * Serves flare curves from member objects, so code that looks properties up by template index can
 * run without a real generator. The constructor sizes a table of null pointers and points three
 * slots at the curves. Each curve is built on the container, and GetDerivedProperties hands out
 * the table by reference.
 */
#pragma once

#include "../node/StandInGenerator.h"
#include "CSplineProperty.h"
#include "ZelPropertyContainer.h"

#include <vector>

// A generator answering the three flare dimensions as curve properties at
// the given property indices: length 0, width 0.5, height 0, no variance.
class FlareContainer : public ZelPropertyContainer
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Flares"; }
    int GetObjectKind() const override { return 4; }
};

class FlareGenerator : public StandInGenerator
{
public:
    FlareGenerator(StandInTreeModel* pModel, int nLength, int nWidth, int nHeight, int nTemplateSize)
        : StandInGenerator(pModel, "Flares", 2), m_length("Branch:Flares:Length", &m_container),
          m_width("Branch:Flares:Width", &m_container), m_height("Branch:Flares:Height", &m_container)
    {
        // Every slot but three stays null. The three indices must be distinct and below
        // nTemplateSize, as nothing checks them.
        m_properties.assign(static_cast<size_t>(nTemplateSize), nullptr);
        m_properties[static_cast<size_t>(nLength)] = &m_length;
        m_properties[static_cast<size_t>(nWidth)] = &m_width;
        m_properties[static_cast<size_t>(nHeight)] = &m_height;
        m_length.SetCurveValue(0.0f);
        m_width.SetCurveValue(0.5f);
        m_height.SetCurveValue(0.0f);
        for (CSplineProperty* pCurve : {&m_length, &m_width, &m_height})
            pCurve->SetVariance(0.0f);
    }
    const std::vector<ZelProperty*>& GetDerivedProperties() const override { return m_properties; }

    // Declared before the curves that take its address, so it is built first and destroyed last.
    FlareContainer m_container;
    CSplineProperty m_length;
    CSplineProperty m_width;
    CSplineProperty m_height;
    std::vector<ZelProperty*> m_properties;
};
