#pragma once

// Whole trees built through the model's API (trunk, branches, twigs, leaf
// cards), as a user builds them, with fixed seeds: what the whole-tree
// benchmarks compute.

#include <chrono>
#include <cmath>
#include <cstdint>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "BenchTreeHost.h"
#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "generation/CGenerator.h"
#include "generation/NewGeneratorSeeds.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"

inline int CoreCount()
{
#ifdef _OPENMP
    return omp_get_num_procs();
#else
    return 1;
#endif
}

// Generator properties are curve properties, as in the Modeler.
class WholeTreeHost : public BenchTreeHost
{
public:
    ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName, bool) override
    {
        return AddSplineProperty(pContainer, pName);
    }
    bool IsBatchMode() override { return true; }
    // The view benchmarks draw the tree through a display system.
    ZelDisplaySystem* GetActiveDisplaySystem() override { return m_pActiveDisplaySystem; }

    ZelDisplaySystem* m_pActiveDisplaySystem = nullptr;
};

// Counts per parent of each level and the mesh resolution of the twigs.
struct TreeShape
{
    float fBranches;
    float fTwigs;
    float fLeaves;
    int nTwigRadial;
    int nTwigLength;
};

// Small: about 25,000 triangles; large: about 400,000; edit: about 100,000.
const TreeShape kSmall = {12.0f, 9.0f, 16.0f, 8, 10};
const TreeShape kLarge = {36.0f, 30.0f, 48.0f, 10, 13};
const TreeShape kEdit = {24.0f, 16.0f, 24.0f, 8, 12};

inline CSplineProperty* Curve(ZelPropertyContainer* pObject, const char* pName)
{
    return dynamic_cast<CSplineProperty*>(pObject->FindProperty(pName));
}

inline bool SetValue(ZelPropertyContainer* pObject, const char* pName, float fValue, float fVariance = 0.0f,
              const ZelBezierSpline* pAlongParent = nullptr)
{
    CSplineProperty* pCurve = Curve(pObject, pName);
    if (pCurve == nullptr)
        return false;
    pCurve->SetCurveValue(fValue);
    pCurve->SetVariance(fVariance);
    if (pAlongParent != nullptr)
        pCurve->SetParentCurve(*pAlongParent);
    pCurve->Changed();
    return true;
}

inline bool SetInt(ZelPropertyContainer* pObject, const char* pName, int nValue)
{
    ZelProperty* pProperty = pObject->FindProperty(pName);
    if (pProperty == nullptr)
        return false;
    pProperty->SetInt(nValue);
    return true;
}

inline ZelBezierSpline Line(float fStart, float fEnd)
{
    ZelBezierSpline curve;
    curve.Clear();
    const float fRise = fEnd - fStart;
    const float fLength = std::sqrt(1.0f + fRise * fRise);
    curve.AddPoint(0.0f, fStart, 1.0f / fLength, fRise / fLength, 0.3f);
    curve.AddPoint(1.0f, fEnd, 1.0f / fLength, fRise / fLength, 0.3f);
    return curve;
}

struct WholeTree
{
    // Built and first computed on nThreads threads (0: every core).
    explicit WholeTree(const TreeShape& shape, int nThreads = 0)
    {
        // New generators take their seeds from the clock: a fixed one makes
        // every run build the same tree.
        NewGeneratorSeeds::SetClock([]() -> uint32_t { return 1765000000u; });
        const ZelBezierSpline shorterUp = Line(1.0f, 0.45f);
        CGenerator* pTrunk = Add(m_model.GetTreeGenerator(), CTreeModel::kTemplateSpine, 11, 1.0f, 0.0f, 1.0f);
        Wood(pTrunk, 30.0f, 1.1f, 0.0f, 16, 24, nullptr);
        CGenerator* pBranches = Add(pTrunk, CTreeModel::kTemplateSpine, 23, shape.fBranches, 0.35f, 0.95f);
        Wood(pBranches, 14.0f, 0.5f, 0.3f, 10, 16, &shorterUp);
        m_pTwigs = Add(pBranches, CTreeModel::kTemplateSpine, 37, shape.fTwigs, 0.2f, 1.0f);
        Wood(m_pTwigs, 5.0f, 0.45f, 0.3f, shape.nTwigRadial, shape.nTwigLength, &shorterUp);
        m_pLeaves = Add(m_pTwigs, CTreeModel::kTemplateLeaf, 41, shape.fLeaves, 0.1f, 1.0f);
        for (CGenerator* pGenerator : {pTrunk, pBranches, m_pTwigs, m_pLeaves})
            pGenerator->UpdateProperties();
        m_app.m_nThreads = nThreads > 0 ? nThreads : CoreCount();
        m_app.SetMultithreading(true);
        m_model.GetCompute().InvalidateTree();
        m_bOk = m_bOk && m_model.GetCompute().Compute();
        m_computed = std::chrono::steady_clock::now();
        // The batches give the triangle count, as the Modeler's statistics show it.
        m_model.UpdateForDraw(nullptr);
        m_model.GetSceneDrawing().GatherDrawStatistics();
        m_dTriangles = static_cast<double>(m_model.GetSceneDrawing().GetDrawStatistics().TotalTriangles());
    }

    CGenerator* Add(CGenerator* pParent, CTreeModel::NodeTemplate eTemplate, int nSeed, float fCount, float fFirst,
                    float fLast)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(eTemplate));
        pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(nSeed);
        pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        m_bOk = m_bOk && SetValue(pGenerator, "Generation:Absolute:Number", fCount) &&
                SetValue(pGenerator, "Generation:First", fFirst) && SetValue(pGenerator, "Generation:Last", fLast);
        pGenerator->UpdateProperties();
        m_bOk = m_bOk && CreateLink(&m_model, pParent, pGenerator) != nullptr;
        return pGenerator;
    }

    void Wood(CGenerator* pGenerator, float fLength, float fRadius, float fAngle, int nRadial, int nLength,
              const ZelBezierSpline* pAlongParent)
    {
        m_bOk = m_bOk && SetValue(pGenerator, "Spine:Length", fLength, fLength * 0.1f, pAlongParent) &&
                SetValue(pGenerator, "Branch:Radius", fRadius, 0.0f, pAlongParent) &&
                SetValue(pGenerator, "Spine:Start angle", fAngle, 0.03f) && SetInt(pGenerator, "Segments:Style", 3) &&
                SetValue(pGenerator, "Segments:Radial", static_cast<float>(nRadial)) &&
                SetValue(pGenerator, "Segments:Length", static_cast<float>(nLength));
    }

    size_t CountNodes() const
    {
        size_t n = 0;
        for (const CGenerator* pGenerator : m_model.GetGenerators())
            n += pGenerator->GetNodes().size();
        return n;
    }

    // Seconds of one full recompute on the thread count.
    double ComputeSeconds(int nThreads) { return TimeFullCompute(m_app, m_model, nThreads, m_bOk); }

    // Seconds of the property update and of the compute after it, for one
    // change of the twigs' start angle on the thread count.
    void EditSeconds(int nThreads, double& dUpdate, double& dCompute)
    {
        EditSeconds(nThreads, m_pTwigs, "Spine:Start angle", 0.3f, 0.32f, 0.03f, dUpdate, dCompute);
    }

    // The same for a change of one curve property of a generator, between
    // two values, keeping its spread.
    void EditSeconds(int nThreads, CGenerator* pGenerator, const char* pName, float fOne, float fOther,
                     float fVariance, double& dUpdate, double& dCompute)
    {
        m_app.m_nThreads = nThreads;
        m_app.SetMultithreading(true);
        m_bFlip = !m_bFlip;
        const auto start = std::chrono::steady_clock::now();
        m_bOk = SetValue(pGenerator, pName, m_bFlip ? fOther : fOne, fVariance) && m_bOk;
        pGenerator->UpdateProperties();
        const auto updated = std::chrono::steady_clock::now();
        m_bOk = m_model.GetCompute().Compute() && m_bOk;
        const auto end = std::chrono::steady_clock::now();
        dUpdate = std::chrono::duration<double>(updated - start).count();
        dCompute = std::chrono::duration<double>(end - updated).count();
    }

    WholeTreeHost m_app;
    CTreeModel m_model;
    CGenerator* m_pTwigs = nullptr;
    CGenerator* m_pLeaves = nullptr;
    // When the constructor's compute ended (before the batches were built).
    std::chrono::steady_clock::time_point m_computed;
    double m_dTriangles = 0.0;
    bool m_bFlip = false;
    bool m_bOk = true;
};
