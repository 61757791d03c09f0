// The shader manager without GL: the constant bank, the cache of compiled
// files, the density program, includes and the failure texts.

#include "FakeShaderBackend.h"

#include "ZelMatrix4.h"
#include "shaders/CShader.h"
#include "shaders/CShaderManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace shader_test;

namespace
{
// The manager holds a pointer to the backend, so the backend is declared first: it is built before
// the manager and destroyed after it. Shaders from Get are locals of the test body and go before
// either of them.
class ShaderManagerTest : public ::testing::Test
{
protected:
    // Takes ownership of the raw pointer from GetShader, so a shader is deleted at the end of the
    // test or at reset(). A failed build gives an empty pointer, and the reason is then in
    // GetLastError().
    std::unique_ptr<CShader> Get(const std::string& strVertex, const std::string& strFragment, bool bDensity = false)
    {
        return std::unique_ptr<CShader>(m_manager.GetShader(m_folder.Path(strVertex), m_folder.Path(strFragment), bDensity));
    }

    FakeShaderBackend m_backend;
    CShaderManager m_manager{&m_backend};
    ShaderFolder m_folder{"manager"};
};
} // namespace

TEST_F(ShaderManagerTest, AFreshBankHoldsZerosAndTheSampleOffsetRings)
{
    // The centre, then the 8 points of the ring at distance 1, then the 16 of the ring at distance
    // 2: 1 + 8 + 16 = 25. The order within a ring is part of what is checked.
    const float aafOffsets[25][2] = {{0, 0},   {1, 1},   {-1, 1},  {-1, -1}, {1, -1},  {0, 1},   {-1, 0},
                                     {0, -1},  {1, 0},   {2, 2},   {-2, 2},  {-2, -2}, {2, -2},  {0, 2},
                                     {-2, 0},  {0, -2},  {2, 0},   {2, 1},   {1, 2},   {-1, 2},  {-2, 1},
                                     {-2, -1}, {-1, -2}, {1, -2},  {2, -1}};
    // Registers 0 to 67 start at zero and the 25 offsets fill 68 to 92, which makes a bank of 93
    // registers.
    for (int r = 0; r < 68; ++r)
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(m_manager.GetConstant(r)[i], 0.0f) << "register " << r;
    for (int k = 0; k < 25; ++k)
    {
        const float* p = m_manager.GetConstant(68 + k);
        EXPECT_EQ(p[0], aafOffsets[k][0]) << "offset " << k;
        EXPECT_EQ(p[1], aafOffsets[k][1]) << "offset " << k;
        EXPECT_EQ(p[2], 0.0f);
        EXPECT_EQ(p[3], 0.0f);
    }
    // Binding uploads the whole bank as it stands.
    m_folder.Write("vs.fx", "void main() {}\n");
    m_folder.Write("fs.fx", "void main() {}\n");
    auto pShader = Get("vs.fx", "fs.fx");
    ASSERT_NE(pShader, nullptr);
    ASSERT_TRUE(pShader->Bind(false));
    ASSERT_EQ(m_backend.m_vUploaded.size(), 93u * 4u);
    EXPECT_EQ(m_backend.m_nUploadLocation, 7);
    // Register 69 holds offset 1, which is {1, 1}; its x is float 69 * 4 = 276 of the upload.
    EXPECT_EQ(m_backend.m_vUploaded[(68 + 1) * 4], 1.0f);
}

TEST_F(ShaderManagerTest, MatricesArriveRowByRowAndSettersTouchOnlyTheirComponents)
{
    ZelMatrix4 m;
    m.SetIdentity();
    // Elements 12 to 14 hold the translation. SetConstantMatrix writes a matrix row into each
    // register, so 5, 6 and 7 must turn up as the last component of registers 0, 1 and 2.
    m[12] = 5.0f;
    m[13] = 6.0f;
    m[14] = 7.0f;
    m_manager.SetConstantMatrix(0, m);
    const float aafRows[4][4] = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_manager.GetConstant(r)[i], aafRows[r][i]) << r << "," << i;

    // The block lands unchanged.
    m_manager.SetConstantBlock(14, m.Data());
    // No transposing here: element 12 goes to register 14 + 12 / 4 = 17, component 0.
    // SetConstantMatrix would have put the same 5 into component 3 of register 14.
    EXPECT_EQ(m_manager.GetConstant(17)[0], 5.0f);

    // All four components are set first so that the narrower setters have something to spare:
    // SetConstant2 replaces x and y, component 3 is w, and the 3 in z must survive both.
    m_manager.SetConstant4(40, 1, 2, 3, 4);
    m_manager.SetConstant2(40, 9, 8);
    m_manager.SetConstantComponent(40, 3, 7);
    const float* p = m_manager.GetConstant(40);
    EXPECT_EQ(p[0], 9.0f);
    EXPECT_EQ(p[1], 8.0f);
    EXPECT_EQ(p[2], 3.0f);
    EXPECT_EQ(p[3], 7.0f);
}

TEST_F(ShaderManagerTest, ASharedVertexFileCompilesOnceUntilTheCacheIsCleared)
{
    m_folder.Write("vs.fx", "// vertex\n");
    m_folder.Write("fs_a.fx", "// fragment a\n");
    m_folder.Write("fs_b.fx", "// fragment b\n");
    m_manager.m_strVertexPrefix = "#version 120\n";
    auto pFirst = Get("vs.fx", "fs_a.fx");
    auto pSecond = Get("vs.fx", "fs_b.fx");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(m_backend.CountCompiles("// vertex"), 1);
    // Equal object names show that the second shader took the compiled vertex object from the
    // cache; the fragment files differ, so their objects must as well.
    EXPECT_EQ(pSecond->GetVertexObject(), pFirst->GetVertexObject());
    EXPECT_NE(pSecond->GetFragmentObject(), pFirst->GetFragmentObject());
    // The prefix went in front of the file.
    EXPECT_EQ(m_backend.m_mapSource[pFirst->GetVertexObject()], "#version 120\n// vertex\n");

    // Both shaders are let go before the cache is cleared, so no earlier CShader is alive when the
    // third is built.
    pFirst.reset();
    pSecond.reset();
    m_manager.ClearCache();
    auto pThird = Get("vs.fx", "fs_a.fx");
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(m_backend.CountCompiles("// vertex"), 2);
}

TEST_F(ShaderManagerTest, TheDensityFragmentShaderIsMadeOnceForTheProcess)
{
    m_folder.Write("vs.fx", "// vertex\n");
    m_folder.Write("fs.fx", "// fragment\n");
    // This name is never passed to Get: the manager looks for the density file itself when
    // bDensity is true.
    m_folder.Write("fs_density.fx", "// density\n");
    auto pFirst = Get("vs.fx", "fs.fx", true);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_NE(pFirst->GetDensityProgram(), 0u);
    pFirst.reset();
    m_manager.ClearCache();
    auto pSecond = Get("vs.fx", "fs.fx", true);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond->GetDensityProgram(), 0u);
    // One compile in spite of ClearCache, where the vertex file of the test above needed a second
    // one. The density shader is therefore kept apart from the cache of files.
    EXPECT_EQ(m_backend.CountCompiles("// density"), 1);

    // Bound with density, the density program is current.
    pSecond->Bind(true);
    EXPECT_EQ(m_backend.m_vUsed.back(), pSecond->GetDensityProgram());
    pSecond->Bind(false);
    EXPECT_EQ(m_backend.m_vUsed.back(), pSecond->GetProgram());
    pSecond->Unbind();
    // Unbinding shows up as a UseProgram call with 0.
    EXPECT_EQ(m_backend.m_vUsed.back(), 0u);
}

TEST_F(ShaderManagerTest, IncludesExpandInPlaceAndResolveBesideTheTopFile)
{
    m_folder.Write("fs.fx", "void main() {}\n");
    // The nested "common.fx" is looked up beside vs.fx, not beside sub/a.fx.
    m_folder.Write("vs.fx", "// top\n#include \"sub/a.fx\"\n// end\n");
    m_folder.Write("sub/a.fx", "// a\n#include \"common.fx\"\n// no line feed");
    m_folder.Write("common.fx", "// common\n");
    // A decoy: if the lookup started from the folder of sub/a.fx, this text would appear in the
    // expanded source.
    m_folder.Write("sub/common.fx", "// wrong common\n");
    auto pShader = Get("vs.fx", "fs.fx");
    ASSERT_NE(pShader, nullptr) << m_manager.GetLastError();
    // The included file's last line runs into the line after the include.
    EXPECT_EQ(m_backend.m_mapSource[pShader->GetVertexObject()], "// top\n// a\n// common\n// no line feed// end\n");
}

TEST_F(ShaderManagerTest, FailuresLeaveTheirReasonAndTheCacheUnchanged)
{
    m_folder.Write("fs.fx", "void main() {}\n");
    m_folder.Write("good_vs.fx", "void main() {}\n");
    m_folder.Write("malformed.fx", "// 0\n// 1\n#include common.fx\n");
    m_folder.Write("self.fx", "// 0\n#include \"self.fx\"\n");
    // The include that closes the ring stands in loop_b.fx, yet the message names the top file,
    // loop_a.fx, and the line in it where the chain began.
    m_folder.Write("loop_a.fx", "#include \"loop_b.fx\"\n");
    m_folder.Write("loop_b.fx", "#include \"loop_a.fx\"\n");
    m_folder.Write("missing_include.fx", "#include \"nothing.fx\"\n");
    m_folder.Write("bad.fx", "#error broken\n");
    m_folder.Write("no_uniform.fx", "// NO_UNIFORM\n");
    m_folder.Write("link.fx", "// LINK_FAIL\n");

    struct Case
    {
        const char* m_pVertex;
        std::string m_strError;
    };
    // The folder ends in a slash here, and included paths are joined with another one, hence the
    // double slash before included names in the expected texts. Top files keep the path that Get
    // passed.
    const std::string strFolder = m_folder.Folder() + "/";
    // Compile errors carry the bare file name in front and link errors don't. The last case links
    // but has no constants uniform: it fails with an empty text, which also shows that "link
    // failed" from the case before was cleared.
    const Case aCases[] = {
        {"absent.fx", "Failed to read file [" + strFolder + "absent.fx]\n"},
        {"malformed.fx", "Malformed #include directive, line 2 of [" + strFolder + "malformed.fx]\n"},
        {"missing_include.fx", "Failed to read include file [" + strFolder + "/nothing.fx] included from [" + strFolder +
                                   "missing_include.fx]\n"},
        {"self.fx", "Recursive #include of [" + strFolder + "/self.fx], line 1 of [" + strFolder + "self.fx]\n"},
        {"loop_a.fx", "Recursive #include of [" + strFolder + "/loop_a.fx], line 0 of [" + strFolder + "loop_a.fx]\n"},
        {"bad.fx", "[bad.fx] 0:1(1): error: #error\n"},
        {"link.fx", "link failed\n"},
        {"no_uniform.fx", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pVertex);
        // Taken anew for each case. In the link case both files compile, so an unchanged size
        // means that the objects of a failed pair aren't left in the cache.
        const size_t nCached = m_manager.GetCacheSize();
        EXPECT_EQ(Get(c.m_pVertex, "fs.fx"), nullptr);
        EXPECT_EQ(m_manager.GetLastError(), c.m_strError);
        EXPECT_EQ(m_manager.GetCacheSize(), nCached);
    }
    // A good pair still builds after all of them.
    EXPECT_NE(Get("good_vs.fx", "fs.fx"), nullptr);
}
