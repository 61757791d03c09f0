/*
 * Checks what loading makes of the face-camera switch in leaf generators. SaveAndLoad saves a
 * generator with the switch and an orientation, loads the file into a second document and returns
 * the generator found there by name. With the switch on, the orientation becomes camera facing;
 * with it off, it stays as saved.
 */
#include "ModelFileFixture.h"

#include "ZelSysApp.h"
#include "nodes/leaf/LeafNode.h"

#include <gtest/gtest.h>

namespace
{

class LeafOrientationLoad : public ModelFileTest
{
protected:
    // A leaf generator saved with "Meshes:Face camera" as older models wrote
    // it (the template no longer saves it); the loaded generator.
    CGenerator* SaveAndLoad(bool bFaceCamera, int nOrientation)
    {
        CTreeModel& model = m_document.GetTreeModel();
        CGenerator* pLeaves = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        pLeaves->SetName("Leaves");
        ZelProperty* pFaceCamera = pLeaves->GetProperty(CLeafNode::kFaceCamera);
        // The switch is written to the file only when it is persistent, and the loader needs to
        // find it there.
        pFaceCamera->SetPersistent(true);
        pFaceCamera->SetBool(bFaceCamera);
        pLeaves->GetProperty(CLeafNode::kOrientation)->SetInt(nOrientation);
        const std::string strPath = PathOf("leaves.vpm");
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));
        EXPECT_TRUE(m_loaded.Load(strPath).Report(ZelSysApp::Instance()));
        for (CGenerator* pGenerator : m_loaded.GetTreeModel().GetGenerators())
        {
            if (std::string(pGenerator->GetName()) == "Leaves")
                return pGenerator;
        }
        ADD_FAILURE() << "no leaf generator loaded";
        return nullptr;
    }

    // Held by the fixture so that the generator returned by SaveAndLoad stays valid in the test
    // body.
    CTreeDocument m_loaded;
};

TEST_F(LeafOrientationLoad, FacingLeavesOfOlderModelsTakeTheCameraFacingOrientation)
{
    CGenerator* pLeaves = SaveAndLoad(true, CLeafNode::kOrientationSkySensitive);
    ASSERT_NE(nullptr, pLeaves);
    EXPECT_EQ(CLeafNode::kOrientationCameraFacing, pLeaves->GetProperty(CLeafNode::kOrientation)->GetInt());
    EXPECT_TRUE(pLeaves->GetProperty(CLeafNode::kFaceCamera)->GetBool()) << "the old switch keeps its value";
}

TEST_F(LeafOrientationLoad, OtherLeavesKeepTheirOrientation)
{
    CGenerator* pLeaves = SaveAndLoad(false, CLeafNode::kOrientationSkySensitive);
    ASSERT_NE(nullptr, pLeaves);
    EXPECT_EQ(CLeafNode::kOrientationSkySensitive, pLeaves->GetProperty(CLeafNode::kOrientation)->GetInt());
}

} // namespace
