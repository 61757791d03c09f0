#pragma once

#include "generation/CGenerationAlgorithm.h"

#include <string>
#include <vector>

class CSplineProperty;
class ZelProperty;

// The family of the Proportional and Absolute modes. Children sit at random
// positions drawn from the Number curve's distribution or, with "Favor
// splits", preferably where the parent bends; their angles spread evenly
// around the parent with a random jumble, scaled by the sweep, centred,
// rolled and optionally aligned towards world Z, per child or for the whole
// group. The members differ only in their property names, Number's default
// and the child count (CountChildren).
class CGenAlgNumbered : public CGenerationAlgorithm
{
public:
    enum AlignStyle
    {
        AlignIndividual = 0, // each child at its own position
        AlignGroup = 1       // all children as at the parent's base
    };

    ~CGenAlgNumbered() override;

    void BindProperties() override;
    void Configure() override;
    void UpdateChangeFlags() override;
    bool ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements, float fLengthScale,
                           CNode* pParent) override;
    void PrepareCompute() override;
    // Switches Align off.
    void ResetAlignment() override;

    CSplineProperty* GetNumberProperty() const { return m_pNumber; }
    CSplineProperty* GetJumbleProperty() const { return m_pJumble; }
    CSplineProperty* GetSweepProperty() const { return m_pSweep; }
    CSplineProperty* GetRollProperty() const { return m_pRoll; }
    CSplineProperty* GetFavorSplitsProperty() const { return m_pFavorSplits; }
    ZelProperty* GetAlignStyleProperty() const { return m_pAlignStyle; }
    ZelProperty* GetAlignProperty() const { return m_pAlign; }

protected:
    // pPrefix starts every property name ("Generation:Proportional:").
    CGenAlgNumbered(CGenerator* pGenerator, const char* pPrefix, float fDefaultNumber);

    // Children for the parent from the evaluated Number (which carries the
    // rounding offset), before the parent's child-count edit.
    virtual int CountChildren(float fNumber, CNode* pParent) const = 0;

private:
    std::vector<ZelProperty*> GetProperties() const override;

    std::string m_strPrefix;
    float m_fDefaultNumber;
    CSplineProperty* m_pNumber = nullptr;
    CSplineProperty* m_pJumble = nullptr;
    CSplineProperty* m_pSweep = nullptr;
    CSplineProperty* m_pRoll = nullptr;
    CSplineProperty* m_pFavorSplits = nullptr;
    ZelProperty* m_pAlignStyle = nullptr;
    ZelProperty* m_pAlign = nullptr;
};
