#pragma once

#include "node/ChildPlacement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGenerator;
class CNode;
class CSplineProperty;
class RandomStream;
class ZelProperty;
struct PlacementStreams;

// One generation mode of a generator: it owns a few properties on its
// generator and, for one parent node at a time, decides how many children the
// generator places on it and where (ComputePlacements). Each generator owns one
// object of each of its five modes; "Generation:Mode" picks the active one.
//
// Placements are regenerated from stored seeds on every load and edit, so the
// order of every draw and every rounding in a mode is part of its behaviour.
//
// Threads: ComputePlacements runs on compute workers, for many parents at
// once: it reads the generator and the parent and writes only the parent and
// the output. Everything else runs on the GUI thread.
class CGenerationAlgorithm
{
public:
    explicit CGenerationAlgorithm(CGenerator* pGenerator);
    virtual ~CGenerationAlgorithm();

    CGenerationAlgorithm(const CGenerationAlgorithm&) = delete;
    CGenerationAlgorithm& operator=(const CGenerationAlgorithm&) = delete;

    // Creates the mode's properties on the generator and keeps them.
    virtual void BindProperties() = 0;
    // Puts the mode's properties to their defaults: shown parts, values,
    // ranges, curve presets, rounding and option lists.
    virtual void Configure() = 0;
    // Clears the three flags, then sets them from the changed bits of the
    // mode's properties (modes may adjust their properties here).
    virtual void UpdateChangeFlags() = 0;
    // Appends one record per child of the parent. fLengthScale is the parent's
    // length over its size scalar (0 when that is 0). True aborts: the parent
    // keeps all its children as they are.
    virtual bool ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements,
                                   float fLengthScale, CNode* pParent) = 0;
    // True for a property of this mode while the mode is not the active one or
    // its properties are suppressed; false for properties of others.
    bool DisablesProperty(ZelProperty* pProperty, bool bSuppressed, bool bActive) const;
    // Takes over a hand-drawn generator's node count; nothing here.
    virtual void AdoptChildCount(uint32_t uiCount);
    bool NodeChildrenDirty() const { return m_bNodeChildrenDirty; }
    bool PlacementsChanged() const { return m_bPlacementsChanged; }
    bool LayoutChanged() const { return m_bLayoutChanged; }
    // Switches the mode's alignment option off; nothing here.
    virtual void ResetAlignment();
    // Readies on the calling thread what ComputePlacements will read on many
    // workers at once (the answers of random draws along a profile); nothing
    // here.
    virtual void PrepareCompute();

    CGenerator* GetGenerator() const { return m_pGenerator; }

protected:
    // The properties the mode owns, null where one has not been created.
    virtual std::vector<ZelProperty*> GetProperties() const = 0;
    bool HasAllProperties() const;
    // Clears the three flags and marks the placements changed when any owned
    // property changed: the whole update of modes without special rules.
    void UpdateChangeFlagsFromProperties();

    // --- routines shared by the modes --------------------------------------------------
    // The parent's length relative to the nominal length of its generator's
    // nodes at full size; 0 for a parent of size 0, 1 without a nominal length.
    float GetLengthFactor(CNode* pParent) const;
    // One draw per record from the main stream; a draw above the pruning curve
    // (over the parent's ancestors at the record's position) disables it.
    void ApplyPruning(std::vector<ChildPlacement>& placements, RandomStream& rsMain, CNode* pParent) const;
    // Angle in turns that turns a child at the percent towards world Z; 0 when
    // the parent has no frame there or is already aligned.
    float ComputeAlignAngle(float fPercent, CNode* pParent) const;
    // Thins the records while the model degrades: one draw per record from a
    // stream of its own.
    void ApplyDegradation(std::vector<ChildPlacement>& placements, CNode* pParent) const;
    // Positions that favour the parent's bends: 0, the cuts of the weighted
    // bend curve into nCount shares, 1. Empty for a parent without bends.
    void FavorSplits(std::vector<float>& positions, float fFavor, CNode* pParent, CSplineProperty* pNumber,
                     int nCount) const;

    // --- pieces of the placement frame ---------------------------------------------------
    // The length gate: fLengthScale times the template's generation scale.
    float GetGatedLength(float fLengthScale) const;
    // Whether a mode places anything: a gated length, a parent, every
    // property of the mode and the generator's span (first and last).
    bool CanPlace(float fLengthScale, const CNode* pParent) const;
    // "Random Seeds:Generation" as an unsigned seed (0 without it).
    uint32_t GetGenerationSeed() const;
    // A record at its defaults, made by this mode's generator.
    ChildPlacement MakePlacement() const;
    // first + (last - first) x relative, clamped to [0, 1].
    static float AbsolutePercent(float fFirst, float fLast, float fRelative);
    // Size scalar and sink of a record at its relative percent, size first.
    void EvaluateSizeAndSink(ChildPlacement& placement, PlacementStreams& streams, CNode* pParent) const;
    // Subtracts the middle of the smallest and largest angle of the records
    // from index nFirst on.
    static void CentreAngles(std::vector<ChildPlacement>& placements, size_t nFirst);
    // The parent's child-count node edit.
    static int GetChildCountEdit(const CNode* pParent);
    // Integer part of a value; NaN gives 0 and values outside the int range
    // saturate, so a broken curve cannot make an undefined conversion.
    static int TruncateToInt(double dValue);
    // A 64-bit count cut to the int range.
    static int SaturateToInt(int64_t lValue);

    // --- properties of the modes -----------------------------------------------------------
    // A curve of the generator under the full name (stored name and label
    // alike), shown in basic mode only with bBasic.
    CSplineProperty* CreateModeCurve(const std::string& strName, bool bBasic) const;
    // A plain property of the generator, shown only in full mode.
    ZelProperty* CreateAdvancedProperty(const std::string& strName, uint32_t uiType) const;
    // The defaults of the angle spread curves the placing modes share: Jumble
    // without variance or profile, Sweep 1, Roll on a flat zero profile.
    static void ConfigureSpreadCurves(CSplineProperty* pJumble, CSplineProperty* pSweep, CSplineProperty* pRoll);
    // "Align style" as Individual (0) or Group (1), starting at nStyle, and
    // "Align" on.
    static void ConfigureAlignment(ZelProperty* pAlignStyle, ZelProperty* pAlign, int nStyle);

    CGenerator* m_pGenerator; // not owned
    bool m_bNodeChildrenDirty = false;
    bool m_bPlacementsChanged = false;
    bool m_bLayoutChanged = false;
};
