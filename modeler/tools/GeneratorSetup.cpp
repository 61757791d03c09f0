/*
 * Sets properties on generators by name and links new generators into a tree model. The setters go
 * through Find or FindCurve, which report a failure on stderr and set m_bFailed. Nothing here
 * clears that flag, so a caller can make all its calls and ask HasFailed once at the end.
 */
#include "tools/GeneratorSetup.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"

#include <cmath>
#include <cstdio>

ZelBezierSpline GeneratorSetup::Line(float fStart, float fEnd)
{
    ZelBezierSpline curve;
    // Makes sure the two points below are the only ones.
    curve.Clear();
    const float fRise = fEnd - fStart;
    // Scales the direction (1, fRise) to unit length for both tangents. From 0 to 1 the rise is 1
    // and the length about 1.414, giving (0.707, 0.707).
    const float fLength = std::sqrt(1.0f + fRise * fRise);
    curve.AddPoint(0.0f, fStart, 1.0f / fLength, fRise / fLength, 0.3f);
    curve.AddPoint(1.0f, fEnd, 1.0f / fLength, fRise / fLength, 0.3f);
    return curve;
}

ZelProperty* GeneratorSetup::Find(ZelPropertyContainer* pObject, const char* pName)
{
    ZelProperty* pProperty = pObject->FindProperty(pName);
    if (pProperty == nullptr)
    {
        std::fprintf(stderr, "no property \"%s\"\n", pName);
        m_bFailed = true;
    }
    return pProperty;
}

CSplineProperty* GeneratorSetup::FindCurve(ZelPropertyContainer* pObject, const char* pName)
{
    // The cast of a null pointer is null, so a missing property prints both messages.
    auto* pCurve = dynamic_cast<CSplineProperty*>(Find(pObject, pName));
    if (pCurve == nullptr)
    {
        std::fprintf(stderr, "\"%s\" is not a curve property\n", pName);
        m_bFailed = true;
    }
    return pCurve;
}

void GeneratorSetup::SetValue(ZelPropertyContainer* pObject, const char* pName, float fValue, float fVariance,
                              const ZelBezierSpline* pAlongParent)
{
    CSplineProperty* pCurve = FindCurve(pObject, pName);
    if (pCurve == nullptr)
        return;
    pCurve->SetCurveValue(fValue);
    pCurve->SetVariance(fVariance);
    if (pAlongParent != nullptr)
        pCurve->SetParentCurve(*pAlongParent);
    // Called last, once the value, variance and parent curve are all in place.
    pCurve->Changed();
}

void GeneratorSetup::SetBool(ZelPropertyContainer* pObject, const char* pName, bool bValue)
{
    if (ZelProperty* pProperty = Find(pObject, pName))
        pProperty->SetBool(bValue);
}

void GeneratorSetup::SetInt(ZelPropertyContainer* pObject, const char* pName, int nValue)
{
    if (ZelProperty* pProperty = Find(pObject, pName))
        pProperty->SetInt(nValue);
}

CGenerator* GeneratorSetup::AddGenerator(CTreeModel& model, CGenerator* pParent, CTreeModel::NodeTemplate eTemplate,
                                         const char* pName, int nSeed, float fCount, float fFirst, float fLast)
{
    CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(eTemplate));
    // One level below its parent, as linking in the generation editor gives.
    pGenerator->SetLevel(pParent->GetLevel() + 1);
    pGenerator->SetName(pName);
    pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(nSeed);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    SetValue(pGenerator, "Generation:Absolute:Number", fCount);
    SetValue(pGenerator, "Generation:First", fFirst);
    SetValue(pGenerator, "Generation:Last", fLast);
    pGenerator->UpdateProperties();
    // A failed link is only recorded; the generator is returned all the same.
    if (CreateLink(&model, pParent, pGenerator) == nullptr)
    {
        std::fprintf(stderr, "\"%s\" was not linked\n", pName);
        m_bFailed = true;
    }
    return pGenerator;
}
