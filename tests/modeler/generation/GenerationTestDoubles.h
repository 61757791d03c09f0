#pragma once

// Stand-ins for the node kinds and the tree model, for tests of generators
// and generation modes until the real ones exist.

#include "CSplineProperty.h"
#include "RecordingSysApp.h"
#include "ZelBezierSpline.h"
#include "ZelMatrix3.h"
#include "ZelPropertyType.h"
#include "generation/CGenerationModel.h"
#include "generation/CGenerator.h"
#include "node/AddSplineProperty.h"
#include "node/CNodeKind.h"
#include "node/DefaultHandDrawnEditing.h"
#include "node/DefaultNodeDrawing.h"
#include "node/CNodeGenerator.h"
#include "node/ControlPointModel.h"
#include "node/DefaultGeneratorRules.h"
#include "node/ModelComputeState.h"
#include "node/PropertyTemplateRecord.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// In a namespace of their own: other test programs' stand-ins share names.
namespace generation_test
{

// What a stand-in node class offers its generator: its template, seeds and
// the answers of the placement queries.
struct StandInKind
{
    std::string m_strName = "Stand-in";
    std::vector<PropertyTemplateRecord> m_vRecords;
    // Not kept in step with m_vRecords: it stays empty until a test fills it or calls
    // OrderAsTemplate, and must be rebuilt after records are added or removed.
    std::vector<int32_t> m_vOrder; // display position -> template index
    std::vector<std::string> m_vSeeds;
    float m_fPlacementScale = 1.0f;
    float m_fReferenceLength = 1.0f;
    bool m_bMatchGroups = false;
    NodeKindTraits m_traits;

    // Display order = template order.
    void OrderAsTemplate()
    {
        // Clearing first lets the call be repeated after the records change. Three records give 0,
        // 1, 2.
        m_vOrder.clear();
        for (size_t i = 0; i < m_vRecords.size(); ++i)
            m_vOrder.push_back(static_cast<int32_t>(i));
    }
};

// The generator rules a stand-in kind answers, as the kind says.
class StandInKindRules : public DefaultGeneratorRules
{
public:
    // Keeps a reference, not a copy: the kind must outlive the rules, and changes a test makes to
    // it later are seen by the next query.
    explicit StandInKindRules(const StandInKind& kind)
        : m_kind(kind)
    {
    }
    float GetPlacementScale(const GeneratorProperties&) const override { return m_kind.m_fPlacementScale; }
    bool ReusesFirstMaterialRow(const GeneratorProperties&) const override { return m_kind.m_bMatchGroups; }

private:
    const StandInKind& m_kind;
};

class StandInNode : public CNodeKind<StandInNode>
{
public:
    // Needs a non-null kind, because m_rules dereferences it during member initialisation, before
    // this body runs.
    explicit StandInNode(std::shared_ptr<StandInKind> pKind) : m_pKind(std::move(pKind))
    {
        ReadKind();
        // Gives the frame a defined value, but ComputeChildFrame still reports failure until
        // m_bHasFrame is set, which SetFrame does.
        m_matTestFrame.SetIdentity();
    }

    // Records and seed streams for the kind as it is now (a fixture may
    // finish the kind after making its nodes).
    void ReadKind()
    {
        // Sizes the storage to the template. Call this again after adding records or seed names,
        // or the node still works with the old counts.
        Records().Reset(m_pKind->m_vRecords.size());
        // Replaces every stream with a fresh one, so earlier seeding is lost and pointers handed
        // out by GetSeed must not be used afterwards.
        m_vSeedStreams.assign(m_pKind->m_vSeeds.size(), RandomStream());
    }

    ZelGuid GetClassId() const override { return GetKindId(); }
    const char* GetTypeName() const override { return GetKindName(); }
    const char* GetKindName() const override { return m_pKind->m_strName.c_str(); }
    ZelGuid GetKindId() const override { return ZelGuid{{9, 8, 7, 6}}; }
    // Builds a new node on the same shared kind. Lengths, frames, counters and other per-node test
    // settings start from their defaults and are not carried over.
    StandInNode* MakeInstance() const { return new StandInNode(m_pKind); }
    const std::vector<std::string>& GetSeedNames() const override { return m_pKind->m_vSeeds; }
    const NodeKindTraits& GetKindTraits() const override { return m_pKind->m_traits; }
    const NodeGeneratorRules& GetGeneratorRules() const override { return m_rules; }
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override { return m_pKind->m_vRecords; }
    const std::vector<int32_t>& GetPropertyOrder() const override { return m_pKind->m_vOrder; }
    RandomStream* GetSeed(int nIndex) override
    {
        // The bound is the number of streams made by the last ReadKind, not the kind's current
        // number of names: a name added since then yields null here.
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vSeedStreams.size())
            return nullptr;
        return &m_vSeedStreams[static_cast<size_t>(nIndex)];
    }
    float GetLength() const override { return m_fLength; }
    float GetLengthFactor(CNodeGenerator*, const GeneratorProperties&) const override
    {
        return m_pKind->m_fReferenceLength;
    }
    void GetPlacementLimits(int& nCount, float& fScale) const override
    {
        nCount = m_nParts;
        fScale = m_fSplit;
    }
    // Overwrites whatever the caller had in the profile instead of adding to it.
    void CollectSplitPoints(BendProfile& profile) const override { profile = m_vBends; }
    bool ComputeChildFrame(float, float, ZelVector3&, ZelMatrix3& matFrame, ZelMatrix3&, float&, PlacementContext*,
                           uint32_t uiSeedId, CNodeGenerator*, bool) override
    {
        // Recorded before the frame check, so failed calls leave their seed id too and the list
        // shows every request in call order.
        m_vFrameSeedIds.push_back(uiSeedId);
        if (!m_bHasFrame)
            return false;
        // Only the frame matrix is written. The position, the second matrix and the float keep the
        // caller's values.
        matFrame = m_matTestFrame;
        return true;
    }
    // Counts control-point rebuilds; otherwise the node base's editing.
    class HandDrawnEditing : public DefaultHandDrawnEditing
    {
    public:
        explicit HandDrawnEditing(StandInNode& node)
            : DefaultHandDrawnEditing(node)
            , m_node(node)
        {
        }
        // Counts without calling the base, so no control points are built.
        void RebuildControlPoints() override { ++m_node.m_nRebuilds; }

    private:
        StandInNode& m_node;
    };
    NodeHandDrawnEditing& GetHandDrawnEditing() override { return m_handDrawnEditing; }
    bool GeometryDependsOnParent() const override { return m_bDependsOnParent; }
    // Notes the icon request; otherwise the node base's drawing.
    class Drawing : public DefaultNodeDrawing
    {
    public:
        explicit Drawing(StandInNode& node)
            : DefaultNodeDrawing(node)
            , m_node(node)
        {
        }
        void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override
        {
            // Keeps the generator pointer and the number of properties of the latest call only; a
            // later request overwrites both.
            m_node.m_pIconGenerator = pGenerator;
            m_node.m_nIconProperties = properties.size();
        }

    private:
        StandInNode& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_drawing; }
    void MarkDirty() override
    {
        ++m_nDirtyMarks;
        CNode::MarkDirty();
    }

    // Frame rows X, Y, Z.
    void SetFrame(const ZelVector3& x, const ZelVector3& y, const ZelVector3& z)
    {
        const ZelVector3 axes[3] = {x, y, z};
        for (int a = 0; a < 3; ++a)
        {
            // Row a starts at element a * 3, so the z of the second axis (a = 1) lands in m_af[5].
            // The axes are stored as given, without normalising.
            m_matTestFrame.m_af[a * 3] = axes[a].x;
            m_matTestFrame.m_af[a * 3 + 1] = axes[a].y;
            m_matTestFrame.m_af[a * 3 + 2] = axes[a].z;
        }
        m_bHasFrame = true;
    }

    std::shared_ptr<StandInKind> m_pKind;
    // Must stay declared after m_pKind, since members are initialised in declaration order and
    // this one binds to the kind. Pointing m_pKind at another kind later would leave the rules on
    // the first one.
    StandInKindRules m_rules{*m_pKind};
    std::vector<RandomStream> m_vSeedStreams;
    float m_fLength = 0.0f;
    int m_nParts = 1;
    float m_fSplit = 1.0f;
    bool m_bHasFrame = false;
    ZelMatrix3 m_matTestFrame;
    BendProfile m_vBends;
    std::vector<uint32_t> m_vFrameSeedIds;
    int m_nRebuilds = 0;
    int m_nDirtyMarks = 0;
    bool m_bDependsOnParent = false;
    CNodeGenerator* m_pIconGenerator = nullptr;
    size_t m_nIconProperties = 0;
    // This and m_handDrawnEditing hold a reference to their own node, so they are valid only as
    // long as that node stays in place.
    Drawing m_drawing{*this};
    HandDrawnEditing m_handDrawnEditing{*this};
};

class TestGenerationModel : public CGenerationModel, public ControlPointModel
{
public:
    void GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const override
    {
        // Looks up with find, so asking about an unlinked generator adds no map entry. Targets are
        // appended, and what the caller already had in the list stays.
        const auto it = m_mapLinks.find(pGenerator);
        if (it != m_mapLinks.end())
            targets.insert(targets.end(), it->second.begin(), it->second.end());
    }
    void RequestCompute() override { ++m_nComputeRequests; }
    // Leaves the node alive; its lifetime stays with the test.
    void DeleteNode(CNode*) override {}
    ControlPointModel& GetControlPointModel() override { return *this; }
    // Reached through GetControlPointModel, which returns this same object. Calls are logged in
    // order with their flag, and nothing is removed.
    void RemoveControlPoints(CNode* pNode, bool bAll) override { m_vRemovedControlPoints.emplace_back(pNode, bAll); }
    void AddEditedNode(CNode*) override {}
    const ModelComputeState& GetComputeState() const override { return m_state; }
    bool IsNodeEditingMode() const override { return false; }
    bool HasPlacementLimit() const override { return false; }
    bool IsInstancePass() const override { return false; }
    NodeDrawModel* GetDrawModel() override { return nullptr; }
    TreeSettingsModel* GetTreeSettings() override { return nullptr; }
    void AddToRenderBatch(int, int, int, std::uint32_t, NodeSkin*, int, int) override {}
    bool IsComputeFrozen() const override { return m_bFrozen; }
    bool IsDegradationEnabled() const override { return m_bDegradation; }
    // Returned whether or not degradation is switched on; the two fields are set independently.
    float GetDegradationFrequencyScalar() const override { return m_fFrequencyScalar; }
    bool HasForces() const override { return m_bHasForces; }
    bool HasIncomingLink(const CGenerator* pGenerator) const override
    {
        for (const auto& entry : m_mapLinks)
            if (std::find(entry.second.begin(), entry.second.end(), pGenerator) != entry.second.end())
                return true;
        return false;
    }
    // The link sources as the links name them (generators of these tests).
    void GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const override
    {
        // Stops at the first match, so a source that links to the generator twice is added once.
        // Sources come out in the map's pointer order, which need not match the order the links
        // were made in.
        for (const auto& entry : m_mapLinks)
            if (std::find(entry.second.begin(), entry.second.end(), pGenerator) != entry.second.end())
                parents.push_back(static_cast<CGenerator*>(const_cast<CNodeGenerator*>(entry.first)));
    }
    void GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const override
    {
        const auto it = m_mapLinks.find(pGenerator);
        // A generator without an entry is a leaf and ends this branch of the walk.
        if (it == m_mapLinks.end())
            return;
        for (CNodeGenerator* pChild : it->second)
        {
            // A generator met before is not expanded again: a cyclic graph ends.
            auto* pGenerator = static_cast<CGenerator*>(pChild);
            // Checked before the push, as otherwise each child would find itself and none would be
            // expanded. Entries the caller left in the list also count as met.
            const bool bMet = std::find(descendants.begin(), descendants.end(), pGenerator) != descendants.end();
            // Added even when met, so the list can hold repeats. With A to B and C, and both to D,
            // the result for A is B, D, C, D. With A to B and B to A it is B, A, B, as the start
            // is not in the list at first.
            descendants.push_back(pGenerator);
            if (!bMet)
                GetDescendantGenerators(pGenerator, descendants);
        }
    }
    void MarkAllBatchesDirty() override { ++m_nBatchRebuilds; }

    // Source generator to its targets, in the order the test lists them. Keys and targets must
    // really be CGenerator objects, because the parent and descendant queries downcast them
    // unchecked.
    std::map<const CNodeGenerator*, std::vector<CNodeGenerator*>> m_mapLinks;
    ModelComputeState m_state;
    bool m_bFrozen = false;
    bool m_bDegradation = false;
    float m_fFrequencyScalar = 1.0f;
    std::atomic<int> m_nComputeRequests{0}; // asked from compute workers too
    bool m_bHasForces = false;
    int m_nBatchRebuilds = 0;
    std::vector<std::pair<CNode*, bool>> m_vRemovedControlPoints;
};

// --- template records ----------------------------------------------------------------------

inline PropertyTemplateRecord PlainRecord(const char* pName, uint32_t uiType, const ZelVariant& value)
{
    // Fields not set here keep the record's own defaults. The type and the default value are
    // passed separately, so the caller must make them agree.
    PropertyTemplateRecord record;
    record.m_strName = pName;
    record.m_eType = uiType;
    record.m_vDefault = value;
    return record;
}

// A curve property along the parent (rising line preset 3: curve(x) = x).
inline PropertyTemplateRecord CurveRecord(const char* pName, float fValue, float fVariance, int nSeed)
{
    PropertyTemplateRecord record;
    record.m_strName = pName;
    record.m_eType = ZEL_TYPE_REAL;
    record.m_vDefault = ZelVariant::FromFloat(fValue);
    record.m_vVariance = ZelVariant::FromFloat(fVariance);
    record.m_bParentCurve = true;
    record.m_nParentCurvePreset = 3;
    record.m_nSeedIndex = nSeed;
    // Wide limits, so that values and variances of ordinary test size stay inside them.
    record.m_fMin = -1000.0f;
    record.m_fMax = 1000.0f;
    return record;
}

// A host whose curve table cells are curve properties.
class CurveHost : public RecordingSysApp
{
public:
    CurveHost()
    {
        // Set in the constructor, so the host has to exist before the curve properties are made;
        // ClassicFixture declares its host first. The lambda captures nothing and ignores the
        // bool.
        m_fnCreateCurveProperty = [](ZelPropertyContainer* pContainer, const char* pName, bool) -> ZelProperty* {
            return AddSplineProperty(pContainer, pName);
        };
    }
};

// The table entry a stream started at the seed reads at its k-th draw (k >= 1).
inline float TableDraw(uint32_t uiSeed, int k)
{
    // The start lies in 0 to 9998, so seed 9999 starts at 0 just as seed 0 does.
    uint32_t uiIndex = uiSeed % 9999u;
    // Steps before reading, so the first draw is the entry after the start: seed 103 reads entry
    // 104 for k = 1 and 105 for k = 2. Index 9999 is still read before wrapping: seed 9998 gives
    // 9999, then 0.
    for (int i = 0; i < k; ++i)
        uiIndex = uiIndex >= 9999u ? 0u : uiIndex + 1u;
    return RandomTable[uiIndex];
}

} // namespace generation_test

using generation_test::CurveHost;
using generation_test::CurveRecord;
using generation_test::PlainRecord;
using generation_test::StandInKind;
using generation_test::StandInNode;
using generation_test::TableDraw;
using generation_test::TestGenerationModel;
