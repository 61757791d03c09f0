// The asset library in the model file: written before the document's own
// element, read back on load, and the warning about mesh files a save
// cannot find.

#include "ModelFileFixture.h"

#include "ZelSysApp.h"
#include "assets/CAssets.h"

#include <algorithm>
#include <string>

namespace
{
void AddEmbeddedTriangle(CAssets& assets)
{
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Card", -1));
    mesh.Embedded = true;
    SMeshLod& lod = mesh.Lods[0];
    lod.Vertices.resize(3);
    lod.Vertices[1].Position.x = 1.0f;
    lod.Vertices[2].Position.y = 1.0f;
    lod.Indices = {0, 1, 2};
    // A quad takes four indices, so the triangle repeats its last corner.
    lod.QuadIndices = {0, 1, 2, 2};
    assets.AddMaterial("Bark", -1);
    // Runs after both additions so that the ID maps cover the mesh and the material.
    assets.RebuildIdMaps();
}

// Turns a library into text, so that two libraries can be compared in everything WriteXml writes.
std::string AssetsElement(CAssets& assets)
{
    ZelMasterXMLInterface xml;
    xml.New("Assets");
    assets.WriteXml(xml, false);
    return XmlText(xml);
}
} // namespace

using ModelFileAssets = ModelFileTest;

TEST_F(ModelFileAssets, TheLibraryIsSavedAndLoaded)
{
    CAssets& assets = m_document.GetTreeModel().GetAssets();
    AddEmbeddedTriangle(assets);
    const std::string strPath = PathOf("assets.vpm");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));

    ZelMasterXMLInterface xml;
    ASSERT_TRUE(ParseFile(strPath, xml));
    ASSERT_TRUE(xml.ToChild("Assets"));
    // The library's content comes before the object's head.
    const std::vector<std::string> children = ChildNames(xml);
    // What stands before "Name" belongs to the library. All four elements are expected although
    // the test added only a mesh and a material.
    const auto itName = std::find(children.begin(), children.end(), "Name");
    ASSERT_NE(children.end(), itName);
    EXPECT_EQ((std::vector<std::string>{"ColorSet", "Material", "Mesh", "Mask"}),
              std::vector<std::string>(children.begin(), itName));

    CTreeDocument loaded;
    m_app.m_pActive = &loaded;
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));
    CAssets& read = loaded.GetTreeModel().GetAssets();
    // The ColorSet element in the file must not turn into a colour set on load.
    EXPECT_TRUE(read.GetColorSets().empty());
    ASSERT_EQ(1u, read.GetMeshes().size());
    EXPECT_EQ(3u, read.GetMeshes()[0].Lods[0].Vertices.size());
    EXPECT_EQ(AssetsElement(assets), AssetsElement(read));
}

TEST_F(ModelFileAssets, MeshFilesThatCannotBeFoundAreReportedExceptInAutoSaves)
{
    CAssets& assets = m_document.GetTreeModel().GetAssets();
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Lost", -1));
    // The mesh has only a path to a file that was never written and is marked as not loaded, which
    // is the case a save has to warn about.
    mesh.Lods[0].FileName = PathOf("nowhere.obj");
    mesh.Lods[0].Loaded = false;
    assets.RebuildIdMaps();
    const std::string strWarning = "<warning>Unembedded mesh data detected: Lost: " + PathOf("nowhere.obj") + "\n";

    ASSERT_TRUE(m_document.Save(PathOf("lost.vpm"), false).Report(ZelSysApp::Instance()));
    EXPECT_EQ(1u, m_app.CountConsole(strWarning));
    // The first save's warning has to go, or the auto-save check would count it. That check looks
    // for only a part of the message, so a warning about another mesh would be caught too.
    m_app.ClearRecords();
    m_app.m_bAutoSaving = true;
    ASSERT_TRUE(m_document.Save(PathOf("auto.vpm"), false).Report(ZelSysApp::Instance()));
    EXPECT_EQ(0u, m_app.CountConsole("Unembedded mesh data detected"));
}
