#pragma once

#include "generation/CGenerationAlgorithm.h"

#include <string>
#include <vector>

class CSplineProperty;
class RandomStream;
class ZelProperty;

// The family of the two stepped modes. Children sit in steps (whorls) at
// stations along the parent: the stations cut the Steps distribution into
// equal shares, 0 first and 1 last, and every station gets its own number of
// children, scattered around it by the spread and spread evenly around the
// parent with a jumble, sweep and roll, optionally aligned towards world Z.
// The members differ only in their property names and the number of
// stations (CountStations).
class CGenAlgStepped : public CGenerationAlgorithm
{
public:
    enum AlignStyle
    {
        AlignIndividual = 0, // each station at its own position
        AlignGroup = 1       // all stations as at the parent's base
    };

    ~CGenAlgStepped() override;

    void BindProperties() override;
    void Configure() override;
    void UpdateChangeFlags() override;
    bool ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements, float fLengthScale,
                           CNode* pParent) override;
    // Switches Align off.
    void ResetAlignment() override;

    CSplineProperty* GetStepsProperty() const { return m_pSteps; }
    CSplineProperty* GetPerStepNumberProperty() const { return m_pPerStepNumber; }
    // "Per Step:Offset" in Proportional steps, "Per Step:Spread" in Absolute steps.
    CSplineProperty* GetPerStepSpreadProperty() const { return m_pPerStepSpread; }
    CSplineProperty* GetPerStepRollProperty() const { return m_pPerStepRoll; }
    CSplineProperty* GetJumbleProperty() const { return m_pJumble; }
    CSplineProperty* GetSweepProperty() const { return m_pSweep; }
    CSplineProperty* GetRollProperty() const { return m_pRoll; }
    ZelProperty* GetAlignStyleProperty() const { return m_pAlignStyle; }
    ZelProperty* GetAlignProperty() const { return m_pAlign; }

protected:
    // pPrefix starts every property name ("Generation:Absolute Steps:");
    // pSpreadName names the third property after the prefix.
    CGenAlgStepped(CGenerator* pGenerator, const char* pPrefix, const char* pSpreadName);

    // The number of stations on the parent; evaluates Steps with the main
    // stream.
    virtual int CountStations(CNode* pParent, RandomStream& rsMain) const = 0;

private:
    std::vector<ZelProperty*> GetProperties() const override;
    // The curve-only value at x: the profile curve, or the parent curve of a
    // property that shows no profile (Jumble).
    static float CurveAt(CSplineProperty* pProperty, float fX);

    std::string m_strPrefix;
    std::string m_strSpreadName;
    CSplineProperty* m_pSteps = nullptr;
    CSplineProperty* m_pPerStepNumber = nullptr;
    CSplineProperty* m_pPerStepSpread = nullptr;
    CSplineProperty* m_pPerStepRoll = nullptr;
    CSplineProperty* m_pJumble = nullptr;
    CSplineProperty* m_pSweep = nullptr;
    CSplineProperty* m_pRoll = nullptr;
    ZelProperty* m_pAlignStyle = nullptr;
    ZelProperty* m_pAlign = nullptr;
};
