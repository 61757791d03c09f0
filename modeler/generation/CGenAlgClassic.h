#pragma once

#include "generation/CGenerationAlgorithm.h"

#include <vector>

class CSplineProperty;
class ZelProperty;
struct PlacementStreams;

// Mode 0 of "Generation:Mode", the mode every new generator starts in. It
// places children along the parent either freely, at random positions drawn
// from the frequency curve's distribution, or in steps (whorls): the parent is
// cut into stretches by the steps curve and each stretch receives its share of
// the children around its middle. Angles come from a balanced or random
// spread, an offset jitter, a sweep, a roll and optionally an alignment
// towards world Z.
class CGenAlgClassic : public CGenerationAlgorithm
{
public:
    enum Style
    {
        StyleAbsolute = 0, // counts are taken as they are
        StyleRelative = 1  // counts scale with the parent's length
    };
    enum Alignment
    {
        AlignNone = 0,
        AlignAlign = 1,
        AlignCentered = 2
    };

    explicit CGenAlgClassic(CGenerator* pGenerator);
    ~CGenAlgClassic() override;

    void BindProperties() override;
    void Configure() override;
    void UpdateChangeFlags() override;
    bool ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements, float fLengthScale,
                           CNode* pParent) override;
    void PrepareCompute() override;
    // Back to the defaults, then count children per parent, absolute, no steps.
    void AdoptChildCount(uint32_t uiCount) override;
    void ResetAlignment() override;

    ZelProperty* GetStyleProperty() const { return m_pStyle; }
    CSplineProperty* GetFrequencyProperty() const { return m_pFrequency; }
    ZelProperty* GetBalancedProperty() const { return m_pBalanced; }
    ZelProperty* GetAlignmentProperty() const { return m_pAlignment; }
    CSplineProperty* GetOffsetProperty() const { return m_pOffset; }
    CSplineProperty* GetSweepProperty() const { return m_pSweep; }
    CSplineProperty* GetRollProperty() const { return m_pRoll; }
    ZelProperty* GetStepsEnabledProperty() const { return m_pStepsEnabled; }
    CSplineProperty* GetStepsNumberProperty() const { return m_pStepsNumber; }
    CSplineProperty* GetStepsSpreadProperty() const { return m_pStepsSpread; }
    CSplineProperty* GetStepsRollProperty() const { return m_pStepsRoll; }
    ZelProperty* GetPerStepFrequencyProperty() const { return m_pPerStepFrequency; }

private:
    // What one run reads once and hands to its branches.
    struct Run
    {
        CNode* pParent;
        PlacementStreams* pStreams;
        float fLength;    // the gated length w
        float fFrequency; // A
        int nCount;       // c0
        int nStyle;
        float fFirst;
        float fLast;
        int nParts;
        float fSplit;
    };

    std::vector<ZelProperty*> GetProperties() const override;
    float Evaluate(CSplineProperty* pProperty, const Run& run) const;
    static float CurveAt(CSplineProperty* pProperty, float fX);
    void PlaceFreely(const Run& run, std::vector<ChildPlacement>& placements) const;
    // False aborts the run (an unusable frequency distribution).
    bool PlaceEvenSteps(const Run& run, int nSteps, float fStepsNumber, float fSpread,
                        std::vector<ChildPlacement>& placements) const;
    void PlacePerStepFrequency(const Run& run, int nSteps, float fSpread, std::vector<ChildPlacement>& placements) const;
    // The children of one step; nCount already includes any fork doubling.
    void PlaceStep(const Run& run, int nStep, int nSteps, int nCount, bool bForked, float fSpread, float fStepRoll,
                   const std::vector<float>& bounds, std::vector<ChildPlacement>& placements) const;
    void SetRounding(CSplineProperty* pProperty, bool bOn);

    ZelProperty* m_pStyle = nullptr;
    CSplineProperty* m_pFrequency = nullptr;
    ZelProperty* m_pBalanced = nullptr;
    ZelProperty* m_pAlignment = nullptr;
    CSplineProperty* m_pOffset = nullptr;
    CSplineProperty* m_pSweep = nullptr;
    CSplineProperty* m_pRoll = nullptr;
    ZelProperty* m_pStepsEnabled = nullptr;
    CSplineProperty* m_pStepsNumber = nullptr;
    CSplineProperty* m_pStepsSpread = nullptr;
    CSplineProperty* m_pStepsRoll = nullptr;
    ZelProperty* m_pPerStepFrequency = nullptr;
};
