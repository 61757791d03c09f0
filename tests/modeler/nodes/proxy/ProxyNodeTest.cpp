/*
 * Checks what a proxy node declares about itself and how it answers the rest of the modeler. The
 * first tests read a bare node: its property template, identifiers and constant answers, and its
 * creation from the model's template. The others place proxies under the fixture's parent and
 * check which edits are allowed, which dirty flags an edit or an XML read raises, how culling and
 * the allow switch combine, and which assets are reported as used. Values that come from the
 * geometry step are read only after a compute, and flags are cleared before the step under test so
 * that a set flag can only come from it.
 */
#include "ProxyTestFixture.h"

#include "CSplineProperty.h"
#include "PlainHostServices.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "node/NodeEditRecord.h"
#include "node/TemplateFlagBytes.h"
#include "nodes/cage/CageNode.h"
#include "nodes/zone/ZoneNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
TEST(ProxyTemplate, TenRowsWithTheirColumnsAndDisplayOrder)
{
    CProxyNode node;
    const std::vector<PropertyTemplateRecord>& templ = node.GetPropertyTemplate();
    // The loop below runs to templ.size() but indexes the local table, so a different size must
    // stop the test here.
    ASSERT_EQ(10u, templ.size());
    // Rotations, geometry, then "Collision:Allow" before the three scales.
    EXPECT_EQ((std::vector<int32_t>{3, 4, 5, 0, 1, 2, 9, 6, 7, 8}), node.GetPropertyOrder());
    EXPECT_EQ((std::vector<std::string>{"Random Seeds:Skin"}), node.GetSeedNames());
    // The node holds one record per template row, so a row index is also a record index.
    EXPECT_EQ(10u, node.Records().size());

    struct Expected
    {
        const char* pName;
        uint32_t eType;
        float fDefault;
        float fVariance;
        float fMax;
        uint32_t uiFlags;
        int nProfilePreset;
    };
    const uint32_t kR = ZEL_TYPE_REAL;
    const float M = FLT_MAX;
    // The rows stand in index order, not display order: the mesh is row 2 and the up rotation row
    // 3, as the tests below rely on.
    const Expected rows[] = {
        {"Geometry:Spike height", kR, 20, 0.5f, M, FlagBytes(0xA0, 0, 0, 0x01), 3},
        {"Geometry:Spike radius", kR, 1, 0.5f, M, FlagBytes(0xA0, 0, 0, 0x11), 3},
        {"Geometry:Mesh", ZEL_TYPE_INTEGER, 0, 0, 1, FlagBytes(0xA0, 0x07, 0, 0x05), 4},
        {"Rotation:Up", kR, 0, 0.5f, M, FlagBytes(0xF2, 0, 0, 0x01), 3},
        {"Rotation:Out", kR, 0, 0, M, FlagBytes(0xF2, 0, 0, 0x01), 3},
        {"Rotation:Right", kR, 0, 0, M, FlagBytes(0xF2, 0, 0, 0x01), 3},
        {"Collision:Global scale", kR, 1, 0, M, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Collision:Self scale", kR, 1, 0, M, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Collision:Weight scale", kR, 1, 0, M, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Collision:Allow", ZEL_TYPE_BOOLEAN, 1, 0, 1, FlagBytes(0xF0, 0, 0, 0x11), 3},
    };
    for (size_t i = 0; i < templ.size(); ++i)
    {
        SCOPED_TRACE(rows[i].pName);
        const PropertyTemplateRecord& record = templ[i];
        EXPECT_EQ(rows[i].pName, record.m_strName);
        EXPECT_EQ(rows[i].eType, record.m_eType);
        // The mesh row is an integer and the allow row a boolean, yet both are read as floats, so
        // one column can hold every default.
        EXPECT_EQ(rows[i].fDefault, record.m_vDefault.GetFloat());
        EXPECT_EQ(rows[i].fVariance, record.m_vVariance.GetFloat());
        EXPECT_EQ(0.0f, record.m_fMin);
        EXPECT_EQ(rows[i].fMax, record.m_fMax);
        EXPECT_EQ(CProxyNode::kSeedSkin, record.m_nSeedIndex);
        EXPECT_EQ(rows[i].uiFlags, GetFlagBytes(record));
        EXPECT_EQ(rows[i].nProfilePreset, record.m_nProfileCurvePreset);
    }
    // The mesh table offers "Spikes" where other tables say "None".
    EXPECT_TRUE(templ[CProxyNode::kMesh].m_bSpikesGeometry);
    EXPECT_TRUE(templ[CProxyNode::kMesh].m_bGeometryColumn);
}

TEST(ProxyTemplate, IdentifiersAndConstantAnswers)
{
    CProxyNode node;
    EXPECT_STREQ("Proxy", node.GetTypeName());
    EXPECT_STREQ("Proxy", node.GetKindName());
    // {A63CC6A5-A286-48AE-9EFD-0B12E2B8B30F} and {03612FE7-AE31-43AA-B887-5636B717EBC3}, as the cage and the
    // zone write them.
    CCageNode cage;
    CZoneNode zone;
    // The class id equals the cage's and the kind id equals the zone's, so neither id alone tells
    // a proxy from those nodes.
    EXPECT_TRUE(node.GetClassId() == cage.GetClassId());
    EXPECT_TRUE(node.GetKindId() == zone.GetKindId());
    EXPECT_NE(nullptr, node.GetSeed(0));
    // The skin seed is the only one. An index past it or below zero gives null.
    EXPECT_EQ(nullptr, node.GetSeed(1));
    EXPECT_EQ(nullptr, node.GetSeed(-1));
    EXPECT_TRUE(node.GetKindTraits().m_bProxy);
    EXPECT_TRUE(node.GetKindTraits().m_bNeedsLeafPass);
    EXPECT_FALSE(node.GetKindTraits().m_bShowsGeneratorProperties);
    // Index 2 is the "Geometry:Mesh" row, so this number must follow if the template rows are ever
    // reordered.
    EXPECT_EQ(2, node.GetKindTraits().m_nMeshEditPropertyIndex);
    // No compute runs here: the length is read straight from the spike height field.
    node.m_fSpikeHeight = 7.5f;
    EXPECT_EQ(7.5f, node.GetLength());
    // Only the tail of the path is compared, because the part before it depends on the host
    // services.
    EXPECT_NE(std::string::npos, CProxyNode::GetIconFile(PlainHostServices::Shared()).find("/../app_data/generator_proxy.tga"));
    ZelVector3 vPosition;
    ZelMatrix3 frame;
    ZelMatrix3 startFrame;
    float fBaseDistance = 0.0f;
    EXPECT_FALSE(
        node.ComputeChildFrame(0.5f, 0.0f, vPosition, frame, startFrame, fBaseDistance, nullptr, 0, nullptr, true))
        << "a proxy offers no place to children";
}

TEST(ProxyTemplate, TheModelMakesProxiesFromItsProxyTemplate)
{
    CTreeModel model;
    CNode* pTemplate = model.GetNodeTemplates().Get(CTreeModel::kTemplateProxy);
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_STREQ("Proxy", pTemplate->GetKindName());
    // The caller owns the new instance, so it goes into a unique_ptr at once.
    std::unique_ptr<CNode> pNode(pTemplate->CreateInstance());
    // The kind name is only text. The cast proves that the instance really has the proxy's type.
    EXPECT_NE(nullptr, dynamic_cast<CProxyNode*>(pNode.get()));
    EXPECT_EQ(sizeof(CProxyNode), pTemplate->GetInstanceSize());
}

// Empty on purpose of grouping: it runs on the shared fixture and gives these tests a suite name
// of their own.
class ProxyRules : public ProxyTest
{
};

TEST_F(ProxyRules, TheChildrenCountIsNotEditedPerProxy)
{
    CProxyNode* pProxy = AddPlainProxy();
    // The edit record has to be created first, since the property pointers compared below are
    // taken from it.
    const NodeEditRecord* pEdits = pProxy->Edits().CreateCommonEditProperties();
    ASSERT_NE(nullptr, pEdits);
    EXPECT_FALSE(pProxy->IsPropertyEnabled(pEdits->m_pChildrenCount));
    EXPECT_TRUE(pProxy->IsPropertyEnabled(pEdits->m_pSize));
    // A null property counts as enabled, so callers need no check of their own for a property that
    // does not exist.
    EXPECT_TRUE(pProxy->IsPropertyEnabled(nullptr));
}

TEST_F(ProxyRules, TheFirstChangedRecordMarksTheNodeOrItsGeometry)
{
    // Rows 3 to 9 move the proxy; rows 0 to 2 change its skin alone.
    for (int nIndex = 0; nIndex < Proxy::kTemplateSize; ++nIndex)
    {
        SCOPED_TRACE(nIndex);
        CProxyNode* pProxy = AddPlainProxy();
        // The curves, cells and properties used below belong to the edit side of the records, so
        // they are created before any of them is fetched.
        pProxy->Edits().CreateNodeEditProperties(pProxy->GetPropertyTemplate());
        Compute(pProxy);
        // The flags and the compute request are cleared after the compute, so whatever is set at
        // the end was set by this one edit.
        pProxy->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
        pProxy->Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, false);
        m_model.GetCompute().ClearComputeRequest();
        NodePropertyRecord& record = *pProxy->Records().GetPropertyRecord(nIndex);
        // A record is edited in one of three ways: through a curve, through the first of two
        // cells, or through a single property. The curve also gets an explicit Changed call after
        // its value is set.
        if (CSplineProperty* pCurve = record.GetEditCurve())
        {
            pCurve->SetCurveValue(0.5f);
            pCurve->Changed();
        }
        else if (record.IsTwoColumnEdit())
        {
            ASSERT_NE(nullptr, record.GetEditCell(0));
            record.GetEditCell(0)->SetInt(-1);
        }
        else
        {
            ASSERT_NE(nullptr, record.GetEditProperty());
            record.GetEditProperty()->SetInt(2);
        }
        // The edits above only touch the properties. This call compares them with the node and
        // raises the flags.
        pProxy->UpdateFromProperties();
        EXPECT_TRUE(pProxy->Flags().IsGeometryDirty());
        // The up rotation is row 3, so row 2 must leave the skeleton flag clear while row 3 must
        // set it. The geometry flag is expected for both.
        EXPECT_EQ(nIndex >= Proxy::kUpRotation, pProxy->Flags().IsSkeletonDirty());
        EXPECT_TRUE(pProxy->Flags().IsEdited());
        EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    }
}

TEST_F(ProxyRules, ReadingTheNodeMarksItDirty)
{
    CProxyNode* pProxy = AddPlainProxy();
    Compute(pProxy);
    pProxy->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    pProxy->Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, false);
    ZelMasterXMLInterface xml;
    // An element must be open before the node writes into it.
    xml.New("Extra");
    pProxy->WriteXml(xml);
    // The node reads back what it has just written. Its values need not change for it to become
    // dirty.
    pProxy->ReadXml(xml);
    EXPECT_TRUE(pProxy->Flags().IsSkeletonDirty());
    EXPECT_TRUE(pProxy->Flags().IsGeometryDirty());
}

class ProxyCullAnswers : public ProxyTest
{
};

TEST_F(ProxyCullAnswers, AllowOffKeepsTheProxyUnculled)
{
    struct Case
    {
        bool bAllow;
        bool bCulled;
        bool bExpected;
    };
    // All four combinations are listed, and only a cull request together with allow gives a culled
    // proxy.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases)
    {
        CProxyNode* pProxy = AddPlainProxy();
        SetBool(pProxy, Proxy::kAllow, c.bAllow);
        Compute(pProxy);
        // The proxy must be drawable before the cull state is set, so that a false answer below
        // can only come from culling.
        ASSERT_TRUE(pProxy->IsDrawable(false));
        pProxy->ResetCullState(c.bCulled);
        EXPECT_EQ(c.bExpected, pProxy->IsCulled());
        EXPECT_EQ(c.bAllow, pProxy->AllowsCulling());
        EXPECT_EQ(!c.bExpected, pProxy->IsDrawable(false)) << "a culled proxy is not drawable";
    }
}

TEST_F(ProxyCullAnswers, RadiusWeightAndPositionComeFromTheGeometryStep)
{
    CProxyNode* pProxy = AddPlainProxy();
    SetFloat(pProxy, Proxy::kGlobalScale, 3.0f);
    SetFloat(pProxy, Proxy::kSpikeRadius, 0.5f);
    SetFloat(pProxy, Proxy::kWeightScale, 4.5f);
    pProxy->SetLocalSizeScalar(2.0f);
    Compute(pProxy);
    // The limit is global scale times spike radius times size, 3 * 0.5 * 2 = 3.
    EXPECT_FLOAT_EQ(3.0f * 0.5f * 2.0f, pProxy->GetProxyCullLimit());
    // The weight is the scale alone. The size of 2 does not enter, or it would read 9.
    EXPECT_FLOAT_EQ(4.5f, pProxy->GetProxyCullValue());
    ExpectClose(m_pParent->m_vStart, pProxy->GetPosition());
    EXPECT_TRUE(pProxy->HasValidPosition());
}

TEST_F(ProxyCullAnswers, UsedAssetsAreTheMaterialAndTheMesh)
{
    struct Case
    {
        int nMaterial;
        int nMesh;
        std::set<int> materials;
        std::set<int> meshes;
    };
    // Ids of zero and below name no asset, so they must not appear in the sets.
    const Case cases[] = {{3, 5, {3}, {5}}, {0, 0, {}, {}}, {-1, -2, {}, {}}};
    for (const Case& c : cases)
    {
        CProxyNode* pProxy = AddPlainProxy();
        // The mesh comes before the material in this call, the reverse of the order in the table.
        SetMesh(pProxy, c.nMesh, c.nMaterial);
        std::set<int> unused;
        std::set<int> materials;
        std::set<int> meshes;
        std::set<int> displacements;
        std::set<int> masks;
        pProxy->GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
        EXPECT_EQ(c.materials, materials);
        EXPECT_EQ(c.meshes, meshes);
        EXPECT_TRUE(unused.empty());
    }
}
} // namespace
