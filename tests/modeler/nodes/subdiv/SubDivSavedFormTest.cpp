/*
 * Pins down the XML a subdivision branch is saved as and what it takes back on loading. The
 * writing tests build a placed branch below a cage, let it write into an element named Extra, and
 * compare either the whole text or the names of the child elements. The reading test builds a
 * document by hand, gives it to a branch and looks at the resulting skins, flags and cursor.
 * Settings on the model and the application must be in place before the node writes, since they
 * decide how much is written.
 */
#include "SubDivTestTree.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SubDivSavedForm : public SubDivTestTree
{
protected:
    // A branch below a cage below the root, all placed.
    CSubDivNode* AddPlacedBranch()
    {
        CCageNode* pCage = AddCage();
        CSubDivNode* pBranch = AddBranch(pCage);
        for (CNode* pNode : {static_cast<CNode*>(m_model.GetRootNode()), static_cast<CNode*>(pCage),
                             static_cast<CNode*>(pBranch)})
            pNode->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        // Two different numbers, so that swapped skins would show: the expected text has 3 in each
        // branch skin and 5 in each cap skin.
        pBranch->m_nBranchMaterial = 3;
        pBranch->m_nCapMaterial = 5;
        return pBranch;
    }

    static std::string WriteExtra(CSubDivNode& node)
    {
        ZelMasterXMLInterface xml;
        // The node adds its elements to the current one, so a root element has to exist before
        // WriteXml is called.
        xml.New("Extra");
        node.WriteXml(xml);
        return XmlText(xml);
    }
};

// The base part of a placed node, then what an active branch adds.
const char* const kTwoLods = R"(<?xml version="1.0"?>
<Extra>
	<m_bHasSkin>false</m_bHasSkin>
	<m_bValidPosition>true</m_bValidPosition>
	<m_bDeleted>false</m_bDeleted>
	<m_bEdited>false</m_bEdited>
	<m_bCulled>false</m_bCulled>
	<AmbientOcclusion>
		<Offset>0.3</Offset>
		<Contrast>1</Contrast>
		<Min>0.3</Min>
		<Max>1</Max>
	</AmbientOcclusion>
	<LODs Count="2">
		<LOD Level="0">
			<Part Index="0">
				<BranchSkin>
					<Material>3</Material>
					<AnchorX>0</AnchorX>
					<AnchorY>0</AnchorY>
					<AnchorZ>0</AnchorZ>
					<m_uiNumVertices>0</m_uiNumVertices>
					<m_uiNumIndices>0</m_uiNumIndices>
				</BranchSkin>
				<CapSkin>
					<Material>5</Material>
					<AnchorX>0</AnchorX>
					<AnchorY>0</AnchorY>
					<AnchorZ>0</AnchorZ>
					<m_uiNumVertices>0</m_uiNumVertices>
					<m_uiNumIndices>0</m_uiNumIndices>
				</CapSkin>
				<Bones Count="0" />
			</Part>
		</LOD>
		<LOD Level="1">
			<Part Index="0">
				<BranchSkin>
					<Material>3</Material>
					<AnchorX>0</AnchorX>
					<AnchorY>0</AnchorY>
					<AnchorZ>0</AnchorZ>
					<m_uiNumVertices>0</m_uiNumVertices>
					<m_uiNumIndices>0</m_uiNumIndices>
				</BranchSkin>
				<CapSkin>
					<Material>5</Material>
					<AnchorX>0</AnchorX>
					<AnchorY>0</AnchorY>
					<AnchorZ>0</AnchorZ>
					<m_uiNumVertices>0</m_uiNumVertices>
					<m_uiNumIndices>0</m_uiNumIndices>
				</CapSkin>
				<Bones Count="0" />
			</Part>
		</LOD>
	</LODs>
</Extra>
)";

TEST_F(SubDivSavedForm, AnActiveBranchWritesBothSkinsForEveryLevel)
{
    m_model.GetRootSettings().SetLodCount(2);
    m_model.GetRootSettings().SetLodEnabled(true);
    CSubDivNode* pBranch = AddPlacedBranch();
    EXPECT_EQ(kTwoLods, WriteExtra(*pBranch));

    // Without levels of detail one level is written, whatever the count.
    m_model.GetRootSettings().SetLodEnabled(false);
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    pBranch->WriteXml(xml);
    ASSERT_TRUE(xml.ToChild("LODs"));
    // The fallback of -1 cannot be mistaken for a count, so a missing attribute fails here.
    EXPECT_EQ(1, xml.ReadAttributeInt("Count", -1));
    EXPECT_EQ(std::vector<std::string>{"LOD"}, ChildNames(xml));
}

TEST_F(SubDivSavedForm, InactiveNodesAutoSaveAndUndoWriteTheBaseOnly)
{
    // An active branch writes these same five names first and then AmbientOcclusion and LODs, so
    // an exact match shows that both of those were left out.
    const std::vector<std::string> base = {"m_bHasSkin", "m_bValidPosition", "m_bDeleted", "m_bEdited", "m_bCulled"};
    struct Case
    {
        const char* pName;
        bool bPlaced;
        bool bAutoSaving;
        bool bApplyingUndo;
    };
    const Case cases[] = {
        {"without a valid position", false, false, false},
        {"while auto-saving", true, true, false},
        {"while applying an undo step", true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CSubDivNode* pBranch = AddPlacedBranch();
        pBranch->Flags().SetStateFlag(NodeFlags::kStateValidPosition, c.bPlaced);
        // Both switches are set in every pass, so the auto-saving of the second case does not leak
        // into the third, which must fall back to the base for the undo step alone.
        m_app.m_bAutoSaving = c.bAutoSaving;
        m_app.m_bApplyingUndo = c.bApplyingUndo;
        ZelMasterXMLInterface xml;
        xml.New("Extra");
        pBranch->WriteXml(xml);
        EXPECT_EQ(base, ChildNames(xml));
    }
}

TEST_F(SubDivSavedForm, ReadingTakesTheSkinsOfLevelZeroOnly)
{
    // Levels 2, 0 and 1 with 3, 1 and 2 branch-skin vertices.
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    xml.WriteBool("m_bValidPosition", true);
    xml.AddChild("LODs");
    xml.WriteAttributeInt("Count", 3);
    // Out of order on purpose: a reader that took the first element would end up with 3 branch
    // vertices, and one that kept the last with 2. Only a reader that goes by the Level attribute
    // gets 1.
    const int anLevels[] = {2, 0, 1};
    for (int nLevel : anLevels)
    {
        NodeSkin branch;
        NodeSkin cap;
        ASSERT_TRUE(branch.ResizeVertices(static_cast<uint32_t>(nLevel == 0 ? 1 : nLevel + 1)));
        ASSERT_TRUE(cap.ResizeVertices(nLevel == 0 ? 4u : 0u));
        xml.AddChild("LOD");
        xml.WriteAttributeInt("Level", nLevel);
        xml.AddChild("Part");
        xml.WriteAttributeInt("Index", 0);
        branch.WriteXml(UnownedHostServices(), true, xml, "Branch", 1, true, false, false);
        cap.WriteXml(UnownedHostServices(), true, xml, "Cap", 1, false, false, false);
        // The cursor is inside Part here. Two steps up lead back to LODs, where the next level
        // belongs; the single step after the loop leaves LODs for Extra.
        xml.ToParent();
        xml.ToParent();
    }
    xml.ToParent();
    ReloadXml(xml);

    CSubDivNode* pBranch = AddPlacedBranch();
    // Cleared first, so that the dirty skeleton expected below can only have been caused by the
    // reading.
    pBranch->Flags().SetStateFlag(kAllDirty, false);
    pBranch->ReadXml(xml);
    EXPECT_EQ(1u, pBranch->m_sBranchSkin.GetVertexCount());
    EXPECT_EQ(4u, pBranch->m_sCapSkin.GetVertexCount());
    EXPECT_TRUE(pBranch->HasValidPosition()) << "the node base's part is read too";
    EXPECT_TRUE(pBranch->Flags().IsSkeletonDirty()) << "the branch is computed again";
    EXPECT_TRUE(xml.IsCurrentName("Extra")) << "the cursor returns to the node's element";
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}
} // namespace
