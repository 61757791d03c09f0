/*
 * Carries the core of a subdivision branch: identity, property access, length and radius rules,
 * the geometry compute, and the answers given to children, cage and mesh collections.
 * ComputeGeometry settles the materials, reads the settings once and builds spine, control skin
 * and patches from them. Radius and wind queries share one search along the skin spine, so they
 * find nothing while it is empty. Questions about the cage walk up the parents each time.
 */
#include "nodes/subdiv/SubDivNode.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "meshing/ScopedMeshPhase.h"
#include "node/ActiveForceReadsCollection.h"
#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodePropertyRecord.h"
#include "nodes/cage/CageNode.h"
#include "nodes/subdiv/SubDivMeshSettingsReader.h"

#include <algorithm>
#include <cmath>

CSubDivNode::CSubDivNode()
{
    // Last: a template must exist before the first node is made.
    Records().Reset(GetPropertyTemplate().size());
}

CSubDivNode::~CSubDivNode()
{
    // Deleted control points leave the model's list themselves.
    m_handDrawnEditing.ReleaseControlPointObjects();
    // The lists are emptied in a written order; left to the language, they would go in reverse
    // order of declaration after this body ends.
    m_pDrawnPath.reset();
    m_vecBones.clear();
    m_vecCoveredParentPatches.clear();
    m_vecPatchFaces.clear();
    m_vecPatches.clear();
    m_vecSeamVertices.clear();
    m_vecControlVertices.clear();
    m_vecFlares.clear();
    m_vecBaseRingDisplacement.clear();
    m_vecBaseRing.clear();
    m_vecSpine.clear();
    m_sCapSkin.FreeAll();
    m_sBranchSkin.FreeAll();
    m_vecSkeleton.clear();
}

// --- identity ------------------------------------------------------------------------------------

ZelGuid CSubDivNode::GetClassId() const
{
    // {A63CC6A5-A286-48AE-9EFD-0B12E2B8B30F}: the cage's class id as well.
    return ZelGuid{{0xA63CC6A5u, 0x48AEA286u, 0x120BFD9Eu, 0x0FB3B8E2u}};
}

const char* CSubDivNode::GetTypeName() const
{
    return "SubDiv";
}

const char* CSubDivNode::GetKindName() const
{
    return "SubDiv";
}

ZelGuid CSubDivNode::GetKindId() const
{
    // {03612FE7-AE31-43AA-B887-5636B717EBC3}, as the cage.
    return ZelGuid{{0x03612FE7u, 0x43AAAE31u, 0x365687B8u, 0xC3EB17B7u}};
}

RandomStream* CSubDivNode::GetSeed(int nIndex)
{
    // Null for an index out of range. Otherwise the stream belongs to the node, and the pointer is
    // good only while the node lives.
    if (nIndex < 0 || nIndex >= kSeedCount)
        return nullptr;
    return &m_aSeedStreams[nIndex];
}

std::string CSubDivNode::GetIconFile(HostPaths& paths)
{
    return paths.GetAppDirectory() + "/../app_data/generator_subdiv.tga";
}

// --- record readers ----------------------------------------------------------------------------

float CSubDivNode::RecordFloat(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

int CSubDivNode::RecordOption(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    // A missing record reads as option 0, so whichever style has that value is the one in force
    // without records.
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

bool CSubDivNode::RecordBool(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

int32_t CSubDivNode::RecordInt(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetInt() : 0;
}

uint32_t CSubDivNode::RecordSeed(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetSeed() : 0u;
}

float CSubDivNode::RecordProfile(int nIndex, float t) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    // A missing profile reads as 1, not 0 as in the readers above, so multiplying by it changes
    // nothing.
    return pRecord != nullptr ? pRecord->EvaluateProfile(GetHostServices(), t) : 1.0f;
}

// --- lengths and radii ---------------------------------------------------------------------------

float CSubDivNode::ComputeBranchLength() const
{
    // A relative length is a share of the parent's, with the parent's size divided out: parent
    // length 10, share 0.5 and parent size 2 give 10 * 0.5 / 2 = 2.5. A negative share counts as
    // positive. Without a parent the relative style falls through to the absolute length, and a
    // parent size of 0 gives 0.
    const CNode* pParent = GetParentNode();
    if (RecordOption(kSpineLengthStyle) == kLengthStyleRelative && pParent != nullptr)
    {
        // A cage answers a length of 1.
        const float fLength = pParent->GetLength() * std::max(std::fabs(RecordFloat(kSpineLengthPercent)), 0.0f);
        const float fSize = pParent->GetSizeScalar();
        return fSize != 0.0f ? fLength / fSize : 0.0f;
    }
    return std::fabs(RecordFloat(kSpineLength));
}

// A parent radius of 0 or more is the upper limit in both styles; a negative one means there is no
// limit, and a relative radius is then returned unscaled. With a parent radius of 2, an absolute 3
// becomes 2, a relative 0.25 becomes 0.5, and a relative 1.5 gives 3 and is cut to 2.
float CSubDivNode::ComputeBaseRadius() const
{
    const float fParent = m_fParentRadius;
    if (RecordOption(kRadiusStyle) == kRadiusStyleAbsolute)
    {
        const float fRadius = RecordFloat(kAbsoluteRadius);
        return (fParent >= 0.0f && fRadius > fParent) ? fParent : fRadius;
    }
    float fRadius = RecordFloat(kRelativeRadius);
    if (fParent >= 0.0f)
        fRadius = std::min(fRadius * fParent, fParent);
    return fRadius;
}

float CSubDivNode::GetStartAngle() const
{
    // The property is a share of a half turn: 0.5 gives 90 degrees, and 1.2 would give 216 but is
    // held at 180.
    return std::min(std::max(RecordFloat(kSpineStartAngle) * 180.0f, 0.0f), 180.0f);
}

// Works out a length from generator properties alone, without a computed node. A relative length
// asks the parent generator's template the same question, climbing until a length no longer
// depends on a parent: an absolute 10 with shares of 0.5 on two levels below gives 2.5. It needs
// exactly one parent generator, so none or several give 0.
float CSubDivNode::GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const
{
    auto value = [&properties](int nIndex) {
        // An index past the end reads as null, so a short property list is treated like one with
        // missing values.
        const ZelProperty* pProperty =
            static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)] : nullptr;
        return pProperty;
    };
    const ZelProperty* pStyle = value(kSpineLengthStyle);
    if (pStyle == nullptr || pStyle->GetInt() != kLengthStyleRelative)
    {
        const ZelProperty* pLength = value(kSpineLength);
        return pLength != nullptr ? static_cast<float>(pLength->GetFloat()) : 0.0f;
    }
    // Relative: the single parent generator's reference length scaled.
    const std::vector<CNodeGenerator*> parents =
        pGenerator != nullptr ? pGenerator->GetParentNodeGenerators() : std::vector<CNodeGenerator*>();
    CNodeGenerator* pParent = parents.size() == 1 ? parents.front() : nullptr;
    const CNode* pParentTemplate = pParent != nullptr ? pParent->GetTemplateNode() : nullptr;
    const ZelProperty* pPercent = value(kSpineLengthPercent);
    if (pParentTemplate == nullptr || pPercent == nullptr)
        return 0.0f;
    const float fParent = pParentTemplate->GetLengthFactor(pParent, pParent->GetDerivedProperties());
    return fParent * std::max(static_cast<float>(pPercent->GetFloat()), 0.0f);
}

// --- compute -------------------------------------------------------------------------------------

void CSubDivNode::ComputeGeometry()
{
    // The skin flag is cleared before the early return, so a branch without a skeleton or a valid
    // position cannot keep the flag from its previous compute.
    ScopedMeshPhase phase(MeshPhase::kSubdivision);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    ResetSkin();
    if (m_vecSkeleton.empty() || !Flags().HasStateFlag(NodeFlags::kStateValidPosition))
        return;
    // A material of 0 is the parent's.
    const CNode* pParent = GetParentNode();
    const NodePropertyRecord* pBranch = Records().GetPropertyRecord(kMaterialsBranch);
    const NodePropertyRecord* pCap = Records().GetPropertyRecord(kMaterialsCap);
    // Both materials must be settled before the settings are read, because ReadSubDivMeshSettings
    // copies these members. Without a parent to ask, an index of 0 stays 0.
    m_nBranchMaterial = pBranch != nullptr ? pBranch->GetIndex() : 0;
    if (m_nBranchMaterial == 0 && pParent != nullptr)
        m_nBranchMaterial = pParent->GetPropertyRules().GetMaterialIndexOf(kMaterialsBranch);
    m_nCapMaterial = pCap != nullptr ? pCap->GetIndex() : 0;
    if (m_nCapMaterial == 0 && pParent != nullptr)
        m_nCapMaterial = pParent->GetPropertyRules().GetMaterialIndexOf(kMaterialsCap);
    const SubDivMeshSettings settings = ReadSubDivMeshSettings(*this);
    BuildSkinSpine(settings);
    BuildControlSkin(settings);
    // The patches go to the cage for its next refinement.
    BuildSkinPatches(settings);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
}

// Finds the first spine point at or beyond t and the point before it. For points at 0, 0.5 and 1,
// a t of 0.75 gives lower 1, upper 2 and parameter 0.5. The points must be in ascending order of
// m_fPercent. When no point reaches t, or the spine is empty, the answer is false and the outputs
// are left as they were.
bool CSubDivNode::FindSpineSegment(float t, size_t& nUpper, size_t& nLower, float& fParameter) const
{
    for (size_t i = 0; i < m_vecSpine.size(); ++i)
    {
        // The small tolerance lets a t that rounding pushed just past the last point still match
        // it. Written as a negated comparison, the test also skips a point when either side is not
        // a number.
        if (!(m_vecSpine[i].m_fPercent >= t - 1e-7f))
            continue;
        nLower = i > 0 ? i - 1 : 0;
        nUpper = i;
        const float tLower = m_vecSpine[nLower].m_fPercent;
        const float tUpper = m_vecSpine[nUpper].m_fPercent;
        // For a match at the first point both indices are 0 and the two shares are equal, so the
        // parameter is set to 1 and no division by zero takes place.
        fParameter = tUpper != tLower ? (t - tLower) / (tUpper - tLower) : 1.0f;
        return true;
    }
    return false;
}

float CSubDivNode::GetRadiusAt(float fStart, uint32_t, float& fFullRadius) const
{
    size_t nUpper = 0;
    size_t nLower = 0;
    float fParameter = 0.0f;
    if (!FindSpineSegment(fStart, nUpper, nLower, fParameter))
    {
        // No radius here: the child gets none for either.
        fFullRadius = 0.0f;
        return 0.0f;
    }
    const SpineVertex& lower = m_vecSpine[nLower];
    const SpineVertex& upper = m_vecSpine[nUpper];
    // Both radii are reduced by the same factor, which keeps their ratio. Between radii of 2 and 1
    // at parameter 0.5 the result is 0.85 * 1.5 = 1.275.
    fFullRadius = 0.85f * (lower.m_fFullRadius + (upper.m_fFullRadius - lower.m_fFullRadius) * fParameter);
    return 0.85f * (lower.m_fRadius + (upper.m_fRadius - lower.m_fRadius) * fParameter);
}

NodeSkin* CSubDivNode::GetSubdivisionLevel(int nSide) const
{
    // The cage overwrites the skins it is handed.
    auto* pThis = const_cast<CSubDivNode*>(this);
    // The skins stay owned by the node and are handed out for writing in spite of the const
    // method. A side other than 0 or 1 gets null.
    if (nSide == 0)
        return &pThis->m_sBranchSkin;
    if (nSide == 1)
        return &pThis->m_sCapSkin;
    return nullptr;
}

void CSubDivNode::GetWindDataAt(float afResult[4], float fPercent, uint32_t, int& nCount) const
{
    for (int i = 0; i < 4; ++i)
        afResult[i] = 0.0f;
    // Set before the search, so a caller still gets the wind level, along with four zeros, when
    // the spine has no matching segment.
    nCount = m_nWindLevel;
    size_t nUpper = 0;
    size_t nLower = 0;
    float fParameter = 0.0f;
    if (!FindSpineSegment(fPercent, nUpper, nLower, fParameter))
        return;
    const float* pLower = m_vecSpine[nLower].m_afWind;
    const float* pUpper = m_vecSpine[nUpper].m_afWind;
    for (int i : {1, 3})
        afResult[i] = pLower[i] + (pUpper[i] - pLower[i]) * fParameter;
    // Slots 0 and 2 pack thousandths with a fraction: the whole part is
    // interpolated, the fraction is the lower point's.
    for (int i : {0, 2})
    {
        // Example: lower 250.3, upper 750.6 and parameter 0.5 give whole parts of 0.25 and 0.75,
        // which meet at 0.5, so the result is 500 + 0.3 = 500.3. Interpolating the packed numbers
        // directly would give 500.45 and blend two unrelated fractions.
        const float fLowerFraction = pLower[i] - std::trunc(pLower[i]);
        const float fLowerWhole = (pLower[i] - fLowerFraction) / 1000.0f;
        const float fUpperWhole = (pUpper[i] - (pUpper[i] - std::trunc(pUpper[i]))) / 1000.0f;
        afResult[i] = std::trunc(((fUpperWhole - fLowerWhole) * fParameter + fLowerWhole) * 1000.0f) + fLowerFraction;
    }
}

void CSubDivNode::CollectWindExtents(ZelVector3& vSum, int& nCount, float& fMaxLength) const
{
    // The return comes before the base class call at the end, so an invalid, deleted or disabled
    // branch leaves that call out as well.
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition) || Flags().HasNodeFlag(NodeFlags::kNodeDeleted) ||
        Flags().HasNodeFlag(NodeFlags::kNodeDisabled))
        return;
    if (m_nWindLevel == 1)
    {
        // Positions are summed and counted, so a caller can form their mean. Only branches at wind
        // level 1 add themselves.
        vSum += m_vecPosition;
        ++nCount;
        fMaxLength = std::max(fMaxLength, m_fLength);
    }
    CNode::CollectWindExtents(vSum, nCount, fMaxLength);
}

// Returns the nearest ancestor marked as a cage, however many branches lie between. The trait is
// tested first, so the cast runs at most once; should it fail, the answer is null and the search
// does not go higher.
CCageNode* CSubDivNode::FindCage() const
{
    for (CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
    {
        if (pAncestor->GetKindTraits().m_bCage)
            return dynamic_cast<CCageNode*>(pAncestor);
    }
    return nullptr;
}

CNode* CSubDivNode::GetCage() const
{
    return FindCage();
}

bool CSubDivNode::IsDrawable(bool bWithAncestors) const
{
    // The node's own state is checked first; the walk over the ancestors happens only when asked
    // for and only for a branch that passes.
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition) || IsRemovedFromDrawing(*this) ||
        IsHiddenWithGenerator(*this))
        return false;
    return !bWithAncestors || AreAncestorsDrawable();
}

// --- mesh collections --------------------------------------------------------------------------

bool CSubDivNode::TakesPartInPass(int nPass) const
{
    const CCageNode* pCage = FindCage();
    // Without a cage, or without a mesh collection in the asset library, the pass number makes no
    // difference and the branch takes part in each pass.
    if (pCage == nullptr)
        return true;
    const CNodeTreeModel* pModel = GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    if (pAssets == nullptr || !pAssets->HasMeshCollection())
        return true;
    if (nPass != 0)
        return false;
    if (pCage->GetGenerator() != nullptr && pCage->GetGenerator()->AnyCollectionEnabled())
        return true;
    return !ActiveForceReadsCollection(*this, *pAssets);
}

bool CSubDivNode::ContributesToCollections() const
{
    // Before any patches exist the answer is no, whatever the property and the cage's generator
    // say. The order of the tests matters too: the cage is checked for null before its generator
    // is asked for.
    const CCageNode* pCage = FindCage();
    return !m_vecPatches.empty() && RecordBool(kContributeToCollections) && pCage != nullptr &&
           pCage->GetGenerator() != nullptr && pCage->GetGenerator()->AnyCollectionEnabled();
}
