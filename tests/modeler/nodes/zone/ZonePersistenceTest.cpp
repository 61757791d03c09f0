/*
 * Checks what a zone node writes to XML and what it restores from that text. Some tests build a
 * zone with meshes on, call ComputeSkeleton to fill m_vSkins, write the node under an Extra
 * element, and then compare the text or feed it to a second zone. Others read handwritten text
 * with odd counts to pin how many skins a zone ends up with. Level 0 sits directly under Extra,
 * while further levels go into a LODs list.
 */
#include "ZoneTestFixture.h"

#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZoneSavedForm : public ZoneTest
{
protected:
    // An active zone with meshes on: at the parent's start, nothing turned.
    CZoneNode* AddMeshZone(int nMeshId)
    {
        CZoneNode* pZone = AddZone();
        for (int i : {Zone::kAlignment, Zone::kHang, Zone::kUpRotation, Zone::kOutRotation, Zone::kRightRotation,
                      Zone::kMaxDistance, Zone::kMinDistance, Zone::kAngle})
            SetFloat(pZone, i, 0.0f);
        SetFloat(pZone, Zone::kMeshesSize, 1.0f);
        SetBool(pZone, Zone::kUseActualSize, false);
        SetBool(pZone, Zone::kMeshesEnable, true);
        // The 6 comes back in the Material elements of the saved text and the 0.25 below as the
        // occlusion Offset, so kThreeLevels has to change along with either of them.
        SetMesh(pZone, nMeshId, 6);
        SetFloat(pZone, Zone::kAoOffset, 0.25f);
        // The root node and the parent are marked as holding valid positions before the caller
        // computes the zone's skeleton, because the zone is placed relative to its parent.
        m_model.GetRootNode()->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        m_pParent->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        return pZone;
    }

    static std::string WriteExtra(CZoneNode& node)
    {
        ZelMasterXMLInterface xml;
        xml.New("Extra");
        node.WriteXml(xml);
        return XmlText(xml);
    }

    static void ReadExtra(CZoneNode& node, const std::string& strText)
    {
        ZelMasterXMLInterface xml;
        // A fatal assertion leaves only this helper. On malformed text ReadXml is skipped, and the
        // calling test goes on with a node that has read nothing.
        ASSERT_TRUE(LoadXmlText(xml, strText));
        node.ReadXml(xml);
    }
};

// The base part of a placed node, then the zone's three empty level skins
// (a mesh id without an asset) and its occlusion settings.
const char* const kThreeLevels = R"(<?xml version="1.0"?>
<Extra>
	<m_bHasSkin>false</m_bHasSkin>
	<m_bValidPosition>true</m_bValidPosition>
	<m_bDeleted>false</m_bDeleted>
	<m_bEdited>false</m_bEdited>
	<m_bCulled>false</m_bCulled>
	<ZoneMeshSkin>
		<Material>6</Material>
		<AnchorX>0</AnchorX>
		<AnchorY>0</AnchorY>
		<AnchorZ>0</AnchorZ>
		<m_uiNumVertices>0</m_uiNumVertices>
		<m_uiNumIndices>0</m_uiNumIndices>
	</ZoneMeshSkin>
	<LODs Count="2">
		<LOD Level="1">
			<ZoneMeshSkin>
				<Material>6</Material>
				<AnchorX>0</AnchorX>
				<AnchorY>0</AnchorY>
				<AnchorZ>0</AnchorZ>
				<m_uiNumVertices>0</m_uiNumVertices>
				<m_uiNumIndices>0</m_uiNumIndices>
			</ZoneMeshSkin>
		</LOD>
		<LOD Level="2">
			<ZoneMeshSkin>
				<Material>6</Material>
				<AnchorX>0</AnchorX>
				<AnchorY>0</AnchorY>
				<AnchorZ>0</AnchorZ>
				<m_uiNumVertices>0</m_uiNumVertices>
				<m_uiNumIndices>0</m_uiNumIndices>
			</ZoneMeshSkin>
		</LOD>
	</LODs>
	<AmbientOcclusion>
		<Offset>0.25</Offset>
		<Contrast>1</Contrast>
		<Min>0.3</Min>
		<Max>1</Max>
	</AmbientOcclusion>
</Extra>
)";

TEST_F(ZoneSavedForm, ThreeLevelsSaveTheFinerOnesUnderLods)
{
    // The level count has to be in place before ComputeSkeleton, which sizes m_vSkins from it.
    m_model.GetRootSettings().SetLodCount(3);
    m_model.GetRootSettings().SetLodEnabled(true);
    CZoneNode* pZone = AddMeshZone(4242);
    pZone->ComputeSkeleton();
    ASSERT_EQ(3u, pZone->m_vSkins.size());
    // Compares the whole text, so element order, tabs and number formatting count too. Three
    // levels give a LODs Count of 2, because level 0 is written outside the list.
    EXPECT_EQ(kThreeLevels, WriteExtra(*pZone));
}

TEST_F(ZoneSavedForm, WhatEachZoneWrites)
{
    const int nMesh = AddSquareMesh();
    struct Case
    {
        bool bMeshes;
        bool bWind;
        bool bAutoSaving;
        bool bApplyingUndo;
        const char* pSkin; // the level-0 element, or null for none
        bool bOcclusion;
    };
    // Meshes off drops just the skin and keeps the occlusion settings, whereas auto-saving or
    // applying an undo drops both. Wind changes the name of the skin element, not its presence.
    const Case cases[] = {
        {true, false, false, false, "<ZoneMeshSkin>", true},
        {true, true, false, false, "<BranchSkin>", true},
        {false, false, false, false, nullptr, true},
        {true, false, true, false, nullptr, false},
        {true, false, false, true, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bMeshes) + std::to_string(c.bWind) + std::to_string(c.bAutoSaving) +
                     std::to_string(c.bApplyingUndo));
        CZoneNode* pZone = AddMeshZone(nMesh);
        SetBool(pZone, Zone::kMeshesEnable, c.bMeshes);
        SetBool(pZone, Zone::kApplyWind, c.bWind);
        pZone->ComputeSkeleton();
        // The two application flags are raised just for the write and lowered before the checks,
        // so they cannot leak into the next case.
        m_app.m_bAutoSaving = c.bAutoSaving;
        m_app.m_bApplyingUndo = c.bApplyingUndo;
        const std::string strText = WriteExtra(*pZone);
        m_app.m_bAutoSaving = false;
        m_app.m_bApplyingUndo = false;
        EXPECT_NE(std::string::npos, strText.find("<m_bCulled>")) << "the node base's part is always written";
        EXPECT_EQ(std::string::npos, strText.find("<LODs")) << "one level has no level list";
        // Looks for a skin under either name, so a case that expects none also fails when the skin
        // is written under the other name.
        const bool bAnySkin = strText.find("<ZoneMeshSkin>") != std::string::npos ||
                              strText.find("<BranchSkin>") != std::string::npos;
        EXPECT_EQ(c.pSkin != nullptr, bAnySkin);
        if (c.pSkin != nullptr)
        {
            EXPECT_NE(std::string::npos, strText.find(c.pSkin));
        }
        EXPECT_EQ(c.bOcclusion, strText.find("<AmbientOcclusion>") != std::string::npos);
    }
}

TEST_F(ZoneSavedForm, SkinsReadBackUnderEitherName)
{
    m_model.GetRootSettings().SetLodCount(3);
    m_model.GetRootSettings().SetLodEnabled(true);
    const int nMesh = AddSquareMesh({true, true, false});
    for (bool bWind : {false, true})
    {
        SCOPED_TRACE(bWind);
        CZoneNode* pZone = AddMeshZone(nMesh);
        SetBool(pZone, Zone::kApplyWind, bWind);
        MakeSteps(m_curve, 1.0f, 0.5f, -1.0f);
        SetFloat(pZone, Zone::kLevelOfDetail, 1.0f, &m_curve);
        pZone->ComputeSkeleton();
        const std::string strText = WriteExtra(*pZone);

        // A zone whose option was turned off since still reads "BranchSkin".
        CZoneNode* pRead = AddZone();
        // No mesh or wind option is set on this zone here and no skeleton is computed for it, so
        // its skins have to come from the text.
        ReadExtra(*pRead, strText);
        ASSERT_EQ(3u, pRead->m_vSkins.size());
        for (size_t t = 0; t < 3; ++t)
        {
            const NodeSkin& written = pZone->m_vSkins[t];
            const NodeSkin& read = pRead->m_vSkins[t];
            // The counts are asserted first because the loop below indexes the written vertices
            // with the read skin's count.
            ASSERT_EQ(written.GetVertexCount(), read.GetVertexCount()) << t;
            ASSERT_EQ(written.GetIndexCount(), read.GetIndexCount()) << t;
            // The file holds model-space positions.
            const ZelVector3 vOffset = written.IsRelative() ? written.GetAnchor() : ZelVector3();
            // Either skin may store its vertices relative to an anchor of its own. Adding the
            // anchor on both sides compares the points in model space, whatever form each skin
            // uses.
            for (uint32_t i = 0; i < read.GetVertexCount(); ++i)
                ExpectNear(ZelVector3::Load(written.GetVertices()[i].m_afPosition) + vOffset,
                           ZelVector3::Load(read.GetVertices()[i].m_afPosition) +
                               (read.IsRelative() ? read.GetAnchor() : ZelVector3()));
        }
        EXPECT_EQ(4u, pRead->m_vSkins[1].GetVertexCount());
        EXPECT_EQ(0u, pRead->m_vSkins[2].GetVertexCount());
        // Restored skins do not count as a computed skeleton: the node must still ask for a
        // recompute after reading.
        EXPECT_TRUE(pRead->Flags().IsSkeletonDirty());
    }
}

TEST_F(ZoneSavedForm, ReadingNeverSizesBeyondTheLevelElements)
{
    struct Case
    {
        const char* pLods;
        size_t nLevels;
    };
    // The sizes fit one skin for level 0 plus the smaller of Count and the number of LOD elements,
    // with a negative Count taken as 0. Count 3 with two LOD elements and one Other gives 1 + 2 =
    // 3, and Level 7 does not stretch the list to eight entries.
    const Case cases[] = {
        {"", 1},
        {"<LODs Count=\"1000000000\"><LOD Level=\"1\"/></LODs>", 2},
        {"<LODs Count=\"-5\"><LOD Level=\"1\"/></LODs>", 1},
        {"<LODs Count=\"3\"><LOD Level=\"1\"/><Other/><LOD Level=\"7\"/></LODs>", 3},
        {"<LODs Count=\"2\"><LOD Level=\"0\"><ZoneMeshSkin><m_uiNumVertices>0</m_uiNumVertices></ZoneMeshSkin></LOD>"
         "</LODs>",
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLods);
        CZoneNode* pZone = AddZone();
        ReadExtra(*pZone, std::string("<Extra>") + c.pLods + "</Extra>");
        EXPECT_EQ(c.nLevels, pZone->m_vSkins.size());
    }
}

TEST_F(ZoneSavedForm, ABrokenLevelSkinIsDroppedNotTrusted)
{
    CZoneNode* pZone = AddZone();
    // The text declares 99999999 vertices but carries no vertex data. The level keeps its slot in
    // m_vSkins, with an empty skin in it.
    ReadExtra(*pZone, "<Extra><ZoneMeshSkin><m_uiNumVertices>99999999</m_uiNumVertices>"
                      "<m_uiNumIndices>3</m_uiNumIndices></ZoneMeshSkin></Extra>");
    ASSERT_EQ(1u, pZone->m_vSkins.size());
    EXPECT_EQ(0u, pZone->m_vSkins[0].GetVertexCount());
}
} // namespace
