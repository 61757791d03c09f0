/*
 * Sends a capsule and a sphere through a saved model file: one document writes them, a second one
 * loads them, and the core collision XML of the second is compared with fixed text. The
 * application's active document is switched to the loaded one for this and switched back at the
 * end.
 */
#include "ModelFileFixture.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "model/ObjectManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class CollisionObjectFile : public ModelFileTest
{
};

// Collision objects are scene objects of the file: their properties come back
// on load, and the core collision block of the loaded model shows them.
TEST_F(CollisionObjectFile, ObjectsSaveLoadAndShowInTheCoreCollisionBlock)
{
    CTreeModel& model = m_document.GetTreeModel();
    CCollisionObject* pCapsule = CreateCollisionObject(&model);
    CCollisionObject* pSphere = CreateCollisionObject(&model);
    ASSERT_NE(nullptr, pCapsule);
    ASSERT_NE(nullptr, pSphere);
    // The two end points differ by 4 in z, which is the height expected after loading. The sphere
    // is given a second point as well, but its expected XML has no Position2.
    pCapsule->SetShape(ZelVector3(1, 2, 3), 0.5f, true, ZelVector3(1, 2, 7));
    pCapsule->SetUserData("trunk");
    pSphere->SetShape(ZelVector3(-1, 0.5f, 0), 2.0f, false, ZelVector3(9, 9, 9));
    const std::string strPath = PathOf("collision.vpm");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));

    CTreeDocument loaded;
    m_app.m_pActive = &loaded;
    m_app.ClearRecords();
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));
    // Message tags begin with "<", so this catches warnings and errors alike.
    EXPECT_EQ(0u, m_app.CountConsole("<")) << m_app.ConsoleText();
    const std::vector<CCollisionObject*>& objects = loaded.GetTreeModel().GetCollisionObjects();
    ASSERT_EQ(2u, objects.size());
    EXPECT_TRUE(objects[0]->IsCapsule());
    EXPECT_FLOAT_EQ(4.0f, objects[0]->GetHeight());
    EXPECT_FALSE(objects[1]->IsCapsule());

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    loaded.WriteCoreCollisionObjects(xml);
    const std::string strText = XmlText(xml);
    EXPECT_NE(std::string::npos,
              strText.find("<Capsule>\n\t\t\t<Position X=\"1\" Y=\"2\" Z=\"3\" />\n\t\t\t"
                           "<Position2 X=\"1\" Y=\"2\" Z=\"7\" />\n\t\t\t<Radius>0.5</Radius>\n\t\t\t"
                           "<UserData>trunk</UserData>\n\t\t</Capsule>\n\t\t<Sphere>\n\t\t\t"
                           "<Position X=\"-1\" Y=\"0.5\" Z=\"0\" />\n\t\t\t<Radius>2</Radius>\n\t\t</Sphere>"))
        << strText;
    // The loaded document is destroyed when the test ends, so the active pointer must not be left
    // on it.
    m_app.m_pActive = &m_document;
}

} // namespace
