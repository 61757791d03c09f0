// Material ids in object elements: the library is read before the objects,
// so an id it does not hold reads as "None" (0) and one it holds is kept.

#include "DocumentTestSupport.h"
#include "ModelFileFixture.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "model/ObjectManager.h"

#include <string>

namespace
{
using MaterialIds = ModelFileTest;

// Returns null after reporting a missing property. Callers use the pointer at once, so the name
// must exist on the object.
ZelProperty* Prop(ZelPropertyContainer* pObject, const char* pName)
{
    ZelProperty* pProperty = pObject->FindProperty(pName);
    EXPECT_NE(nullptr, pProperty) << pName;
    return pProperty;
}

// A mesh force of the model naming the material.
CForceObject* AddMeshForce(CTreeModel& model, const char* pName, int nMaterial)
{
    CForceObject* pForce = CreateForceObject(&model);
    pForce->SetName(pName);
    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
    Prop(pForce, "Mesh:Material:Material")->SetInt(nMaterial);
    pForce->UpdateProperties();
    return pForce;
}

// Saves one generator and one force with a known material and one of each with an unknown one,
// then loads the file into a second document.
TEST_F(MaterialIds, AModelFileKeepsTheMaterialsItsLibraryHolds)
{
    CTreeModel& model = m_document.GetTreeModel();
    // AddMaterial returns a position in the material list, not an id, so the id is looked up
    // there.
    const int nBark = model.GetAssets().GetMaterials()[model.GetAssets().AddMaterial("Bark", -1)].ID;
    const int nMissing = nBark + 1000;
    CGenerator* pHeld = AddSpineGenerator(m_document, "Held");
    CGenerator* pLacking = AddSpineGenerator(m_document, "Lacking");
    Prop(pHeld, "Materials:Branch:0:Material")->SetInt(nBark);
    Prop(pLacking, "Materials:Branch:0:Material")->SetInt(nMissing);
    AddMeshForce(model, "Held wall", nBark);
    AddMeshForce(model, "Lacking wall", nMissing);
    const std::string strPath = PathOf("materials.vpm");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));
    // The file names both ids.
    const std::string strText = PlainText(strPath);
    // Shows that the save keeps the unknown id, so the 0 found after loading comes from the read.
    EXPECT_NE(std::string::npos, strText.find("<Value>" + std::to_string(nMissing) + "</Value>"));

    CTreeDocument loaded;
    // The host answers queries such as IsLoadingModelFile for its active document, so the loading
    // document must be made active first.
    m_app.m_pActive = &loaded;
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));
    CTreeModel& read = loaded.GetTreeModel();
    // The model's own tree generator comes first, so the two added ones are at 1 and 2, in the
    // order they were created. The forces start at 0.
    ASSERT_EQ(3u, read.GetGenerators().size());
    ASSERT_EQ(2u, read.GetForces().size());
    EXPECT_EQ(nBark, Prop(read.GetGenerators()[1], "Materials:Branch:0:Material")->GetInt());
    EXPECT_EQ(0, Prop(read.GetGenerators()[2], "Materials:Branch:0:Material")->GetInt());
    EXPECT_EQ(nBark, Prop(read.GetForces()[0], "Mesh:Material:Material")->GetInt());
    EXPECT_EQ(0, Prop(read.GetForces()[1], "Mesh:Material:Material")->GetInt());
}

TEST_F(MaterialIds, TheObjectReaderResetsIdsTheLibraryLacks)
{
    CTreeModel& model = m_document.GetTreeModel();
    const int nBark = model.GetAssets().GetMaterials()[model.GetAssets().AddMaterial("Bark", -1)].ID;
    const int nMissing = nBark + 1000;
    // No list refresh follows a single object's read: the reader alone decides.
    CForceObject* pForce = AddMeshForce(model, "Wall", 0);
    // The same identifier is written into the XML below, so the element describes this force.
    pForce->m_guid = document_test::Guid(7);
    struct Case
    {
        int m_nStored;
        int m_nRead;
    };
    // After the first case the force holds nBark, so the 0 expected in the second shows a real
    // reset and not a skipped value. Negative ids are reset too: -5 reads as 0.
    const Case cases[] = {{nBark, nBark}, {nMissing, 0}, {-5, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        // One number is stored in two properties, Mesh:Material:Material and Mesh:Mesh. With -5
        // the first reads 0 and the second stays -5, so the check applies to the material and not
        // to integers in general.
        const std::string strValue = std::to_string(c.m_nStored);
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, "<Verdaxion><Forces><Force><Name>Wall</Name><GUID>" +
                                         document_test::GuidText(7) +
                                         "</GUID><Properties>"
                                         "<Property><Name>Mesh:Material:Material</Name><Value>" +
                                         strValue +
                                         "</Value></Property>"
                                         "<Property><Name>Mesh:Mesh</Name><Value>" +
                                         strValue + "</Value></Property>"
                                         "</Properties></Force></Forces></Verdaxion>"));
        // ReadObject works on the element under the cursor, so the cursor is moved down to the
        // Force element first.
        ASSERT_TRUE(xml.ToChild("Forces"));
        ASSERT_TRUE(xml.ToFirstChild());
        m_document.ReadObject(xml, true, true, nullptr);
        EXPECT_EQ(c.m_nRead, Prop(pForce, "Mesh:Material:Material")->GetInt()) << c.m_nStored;
        // Other integers are kept as read.
        EXPECT_EQ(c.m_nStored, Prop(pForce, "Mesh:Mesh")->GetInt()) << c.m_nStored;
    }
}
} // namespace
