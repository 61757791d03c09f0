// The generator icons of the leaf, zone, proxy and cage kinds: the path each
// binds, the default icon when an image is missing or a kind has none, and
// the images behind the paths.

#include "../node/StandInNode.h"
#include "RecordingIconBinder.h"
#include "RecordingSysApp.h"
#include "TestDataFiles.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "nodes/cage/CageNode.h"
#include "nodes/leaf/LeafNode.h"
#include "nodes/proxy/ProxyNode.h"
#include "nodes/zone/ZoneNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One generator kind with the icon path it must bind. It owns its node, so cases can be moved but
// not copied.
struct IconCase
{
    const char* m_pName;
    std::unique_ptr<CNode> m_pNode;
    size_t m_nTemplateSize;
    bool m_bZoneMeshes;
    const char* m_pPath;
};

std::vector<IconCase> IconCases()
{
    std::vector<IconCase> cases;
    cases.push_back({"leaf", std::make_unique<CLeafNode>(), CLeafNode::kTemplateSize, false,
                     "/../app_data/generator_leaf.tga"});
    cases.push_back({"zone", std::make_unique<CZoneNode>(), CZoneNode::kTemplateSize, false,
                     "/../app_data/generator_zone.tga"});
    // Same node class as the case above; only the mesh flag differs, so the path must follow the
    // property and not the class.
    cases.push_back({"zone with meshes", std::make_unique<CZoneNode>(), CZoneNode::kTemplateSize, true,
                     "/../app_data/generator_zone_mesh.tga"});
    cases.push_back({"proxy", std::make_unique<CProxyNode>(), CProxyNode::kTemplateSize, false,
                     "/../app_data/generator_proxy.tga"});
    cases.push_back({"cage", std::make_unique<CCageNode>(), CCageNode::kTemplateSize, false,
                     "/../app_data/generator_cage.tga"});
    return cases;
}

class GeneratorIcon : public ::testing::Test
{
protected:
    // The members exist before this body runs, and the destructor body uninstalls the binder
    // before they go, so the installed pointer never outlives m_binder.
    GeneratorIcon() { GeneratorIconBinder::Install(&m_binder); }
    ~GeneratorIcon() override { GeneratorIconBinder::Install(nullptr); }

    // Binds the case's icon with "Meshes:Enable" (a zone's) set as the case says.
    void Bind(IconCase& c)
    {
        // All slots start null, so a kind that gets no property here must bind its icon without
        // reading one.
        CNode::GeneratorProperties properties(c.m_nTemplateSize, nullptr);
        ZelProperty meshes("Meshes:Enable", nullptr, ZEL_TYPE_BOOLEAN, false);
        meshes.SetBool(c.m_bZoneMeshes);
        // The template size tells a zone from the other kinds. The slot points at the local
        // property, which lives just long enough for the bind below.
        if (c.m_nTemplateSize == CZoneNode::kTemplateSize)
            properties[CZoneNode::kMeshesEnable] = &meshes;
        c.m_pNode->GetDrawing().BindIconTexture(properties, nullptr);
    }

    RecordingSysApp m_app;
    RecordingIconBinder m_binder;
};

TEST_F(GeneratorIcon, EachKindBindsItsOwnIcon)
{
    for (IconCase& c : IconCases())
    {
        SCOPED_TRACE(c.m_pName);
        // The binder is shared by all the cases, so earlier paths are dropped to let the
        // comparison see this bind alone.
        m_binder.m_vPaths.clear();
        Bind(c);
        EXPECT_EQ(std::vector<std::string>{c.m_pPath}, m_binder.m_vPaths);
    }
    // Checked once after the loop, so it covers all five binds.
    EXPECT_EQ(0u, m_app.CountConsole("<")) << m_app.ConsoleText();
}

TEST_F(GeneratorIcon, AMissingImageAndAKindWithoutIconBindTheDefaultIcon)
{
    for (IconCase& c : IconCases())
    {
        SCOPED_TRACE(c.m_pName);
        // Assignment replaces the set, so only the current case's image fails to load. The
        // expected list then proves the order: own path first, default second.
        m_binder.m_missing = {c.m_pPath};
        m_binder.m_vPaths.clear();
        Bind(c);
        EXPECT_EQ((std::vector<std::string>{c.m_pPath, "default"}), m_binder.m_vPaths);
    }
    // A node without an icon of its own goes straight to the default; no path is tried first, even
    // with an empty property list.
    StandInNode plain;
    m_binder.m_vPaths.clear();
    plain.GetDrawing().BindIconTexture(CNode::GeneratorProperties(), nullptr);
    EXPECT_EQ(std::vector<std::string>{"default"}, m_binder.m_vPaths);
}

TEST(GeneratorIconFiles, EveryIconIsATgaImageInTheApplicationData)
{
    for (const IconCase& c : IconCases())
    {
        SCOPED_TRACE(c.m_pPath);
        // Adding 3 skips the leading "/..", so "/../app_data/generator_leaf.tga" becomes
        // "../../app_data/generator_leaf.tga" relative to the test data folder.
        const std::string strFile = TestDataPath(std::string("../..") + (c.m_pPath + 3));
        FILE* pFile = std::fopen(strFile.c_str(), "rb");
        ASSERT_NE(nullptr, pFile) << strFile;
        unsigned char abHeader[18] = {};
        const size_t nRead = std::fread(abHeader, 1, sizeof(abHeader), pFile);
        // Closed before the assertions, which would leave the function early and leak the handle.
        std::fclose(pFile);
        ASSERT_EQ(sizeof(abHeader), nRead);
        EXPECT_EQ(2, abHeader[2]) << "uncompressed true colour";
        // Bytes 12 and 13 of the 18-byte TGA header hold the width, low byte first.
        EXPECT_EQ(32, abHeader[12] | (abHeader[13] << 8));
        EXPECT_EQ(32, abHeader[16]) << "with alpha";
    }
}
} // namespace
