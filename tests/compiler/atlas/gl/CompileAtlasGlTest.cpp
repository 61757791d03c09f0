/*
 * Runs a whole atlas compile against a real offscreen GL context and checks what it leaves behind.
 * The test writes a small Targa file, builds a tree whose one material names it, and hands the
 * atlas with a render context to the compile. It then follows the result from the loaded layer,
 * through the page size, to the rendered billboard images. The tree's record is filled in by hand,
 * so no tree file is read.
 */
#include "../../render/gl/OffscreenGlTestSupport.h"
#include "../../app/RecordingCompilerHost.h"

#include "ZelProperty.h"
#include "atlas/CompileAtlas.h"
#include "compile_state/CCompileState.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"
#include "atlas/gl/CAtlasRenderContext.h"

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

using namespace offscreen_gl_test;

namespace
{
// An uncompressed 32-bit Targa of one green colour, half transparent.
std::string WriteTga(const QTemporaryDir& folder, const char* pName, int nWidth, int nHeight)
{
    const auto byte = [](int nValue) { return static_cast<unsigned char>(nValue); };
    // Width and height get one byte each with a zero after it, so a side can be at most 255.
    std::vector<unsigned char> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, byte(nWidth), 0, byte(nHeight), 0, 32, 8};
    for (int i = 0; i < nWidth * nHeight; ++i)
        bytes.insert(bytes.end(), {40, 200, 60, 128});
    const std::string strPath = folder.filePath(pName).toStdString();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    return strPath;
}

// A loaded tree of one LOD: a crossed pair of quads 4 wide and 8 high with
// an atlas material.
void BuildTree(CSettingsTree& tree, const std::string& strTexture)
{
    tree.UpdateProperties();
    SCompilerTreeRecord& record = tree.GetRecord();
    record.m_bLodEnabled = true;
    record.m_fBillboardStart = 40.0f;
    record.m_vColorSets.resize(1);
    record.m_vMaterials.resize(1);
    // The references into the material and LOD vectors stay good because each vector gets its
    // final size before the reference is taken.
    SCompilerMaterial& material = record.m_vMaterials[0];
    material.m_nId = 1;
    material.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = strTexture;
    material.SetFlag(SCompilerMaterial::kFlagUsed, true);
    material.SetFlag(SCompilerMaterial::kFlagAtlas, true);
    material.m_vEffectLods.assign(1, SEffectLod());
    record.m_vLods.resize(1);
    SCompilerLod& lod = record.m_vLods[0];
    lod.m_bHasGeometry = true;
    lod.m_fRadius = 2.0f;
    // The bounds and the radius are typed in, not computed, and have to match the corners below: 2
    // to each side of the trunk line and 0 to 8 in height.
    lod.m_vBoundsMin = ZelVector3(-2.0f, -2.0f, 0.0f);
    lod.m_vBoundsMax = ZelVector3(2.0f, 2.0f, 8.0f);
    SCompilerGeometry& block = lod.m_amapGeometry[SCompilerLod::BRANCH][0];
    const float aCorners[2][4][3] = {{{-2, 0, 0}, {2, 0, 0}, {2, 0, 8}, {-2, 0, 8}},
                                     {{0, -2, 0}, {0, 2, 0}, {0, 2, 8}, {0, -2, 8}}};
    const float aUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& quad : aCorners)
    {
        // The vertex count before this quad is the base of its indices: 0 for the first quad, 4
        // for the second, whose triangles become 4, 5, 6 and 4, 6, 7.
        const uint32_t n = static_cast<uint32_t>(block.m_vVertices.size());
        for (int i = 0; i < 4; ++i)
        {
            SCompilerVertex vertex;
            vertex.m_vPosition = ZelVector3(quad[i][0], quad[i][1], quad[i][2]);
            vertex.m_vNormal = ZelVector3(0.0f, -1.0f, 0.0f);
            vertex.m_vTangent = ZelVector3(1.0f, 0.0f, 0.0f);
            vertex.m_vBinormal = ZelVector3(0.0f, 0.0f, 1.0f);
            vertex.m_vTexCoord = ZelVector2(aUv[i][0], aUv[i][1]);
            block.m_vVertices.push_back(vertex);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            block.m_vIndices.push_back(n + k);
    }
}

class AtlasCompileGlTest : public OffscreenGlTest
{
protected:
    // The folder removes itself and its files along with the fixture, so a path in it is good only
    // during the test.
    QTemporaryDir m_folder;
    RecordingCompilerHost m_host;
    CCompileState m_state;
};
} // namespace

// A compile in the render context loads the atlas texture from its file,
// packs it and renders the tree's billboard images into GL textures.
TEST_F(AtlasCompileGlTest, ACompileLoadsTexturesAndRendersBillboardsInTheContext)
{
    ASSERT_TRUE(m_folder.isValid());
    CSettingsAtlas atlas;
    // The pointer is still used after the atlas has taken the tree, and the test does not delete
    // it.
    CSettingsTree* pTree = new CSettingsTree();
    atlas.AppendTree(pTree);
    BuildTree(*pTree, WriteTga(m_folder, "bark.tga", 24, 40));
    // This number is why two billboard images are expected after the compile.
    pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_NUMBER)->SetInt(2);

    CAtlasRenderContext context(Context(), nullptr, m_state);
    CompileAtlas(atlas, context, false, m_state, m_host);

    // A fatal check, because the next line reads the first map entry, which an empty map does not
    // have.
    ASSERT_EQ(atlas.GetTextureMap().size(), 1u);
    const CSettingsAtlasTexture* pTexture = atlas.GetTextureMap().begin()->second;
    // The sides differ, so a swap of width and height would show.
    EXPECT_EQ(pTexture->GetLayerTexture(CSettingsAtlasTexture::LAYER_DIFFUSE).GetWidth(), 24);
    EXPECT_EQ(pTexture->GetLayerTexture(CSettingsAtlasTexture::LAYER_DIFFUSE).GetHeight(), 40);
    // The page has to hold only the 24 x 40 texture. The billboard images, over 100 high, could
    // not lie on it and have a page of their own.
    EXPECT_EQ(atlas.GetTexturePageSize().x, 64.0f);
    EXPECT_EQ(atlas.GetTexturePageSize().y, 64.0f);

    ASSERT_EQ(pTree->GetBillboardImages().size(), 2u);
    for (const CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
    {
        // GL never gives out 0 as a texture name, so 0 would mean that the layer was not rendered.
        EXPECT_NE(pImage->GetBillboardLayerTexture(0), 0u);
        EXPECT_NE(pImage->GetBillboardLayerTexture(1), 0u);
        EXPECT_GT(pImage->GetPlacedSize().y, 100.0f) << "scaled to fill the billboard page";
    }
    EXPECT_FALSE(atlas.DoBillboardsNeedRender());
    // GL keeps an error until it is read, so one raised during the compile and not fetched there
    // still shows here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
