// Texture copying: which materials and layers take part, plain copies and
// converter runs with their exact arguments (a fake converter script records
// them), the written names, alpha records, and every failure noticed.

#include "materials/TextureCopying.h"

#include "raw/RawTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <omp.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The fake converter: appends its arguments, each followed by '|', as one
// line to calls.txt beside it and writes "converted" into the destination
// (its last argument); with "-separate_alpha" also "alpha" into
// "<destination without suffix>_Alpha.<source suffix>".
const char* const c_strRecordingConverter =
    "#!/bin/sh\n"
    "line=''\n"
    "for a in \"$@\"; do line=\"$line$a|\"; done\n"
    "echo \"$line\" >> \"$(dirname \"$0\")/calls.txt\"\n"
    "src=''; dst=''\n"
    "for a in \"$@\"; do src=\"$dst\"; dst=\"$a\"; done\n"
    "echo converted > \"$dst\"\n"
    "if [ \"$1\" = -separate_alpha ]; then echo alpha > \"${dst%.*}_Alpha.${src##*.}\"; fi\n";

// Google Test builds a new fixture for each test, so every test starts with an empty temporary
// tree: sources go to src/, results to out/, and the scripts with their call log to tools/. The
// folder is deleted with m_folder, which ends the life of every path handed out here.
class TextureCopyingTest : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so tests may rely on the three
    // folders and on a working recording converter.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("src")));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("out")));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("tools")));
        m_options.m_strConverter = MakeConverter(c_strRecordingConverter);
    }

    // Joins the text as it stands, without resolving ".." or links. The self-copy test depends on
    // this to name one file in several ways.
    std::string Path(const std::string& strRelative) const { return m_folder.path().toStdString() + "/" + strRelative; }

    // Replaces any earlier file of that name and returns the full path, ready to be used as a
    // material's texture. The folder must exist already. The stream is a temporary, so it is
    // flushed and closed before the path is returned.
    std::string WriteFile(const std::string& strRelative, const std::string& strText = "texture bytes") const
    {
        std::ofstream(Path(strRelative), std::ios::binary) << strText;
        return Path(strRelative);
    }

    // A file that is missing reads as an empty string, so comparing with a non-empty text also
    // proves that the file exists.
    std::string ReadFile(const std::string& strRelative) const
    {
        std::ifstream file(Path(strRelative), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool Exists(const std::string& strRelative) const { return QFile::exists(QString::fromStdString(Path(strRelative))); }

    // An executable script of the text as tools/<name>.
    std::string MakeConverter(const std::string& strScript, const std::string& strName = "TextureConverter") const
    {
        const std::string strPath = WriteFile("tools/" + strName, strScript);
        // A file made by a stream has no execute permission, and without it the script could not
        // be started as a program.
        QFile::setPermissions(QString::fromStdString(strPath), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return strPath;
    }

    // The recorded converter runs, one line each.
    std::vector<std::string> Calls() const
    {
        // The script appends, so the lines stand in the order of the runs. Without a calls.txt the
        // list is empty, which is how tests check that no converter ran.
        std::vector<std::string> vCalls;
        std::ifstream file(Path("tools/calls.txt"));
        for (std::string strLine; std::getline(file, strLine);)
            vCalls.push_back(strLine);
        return vCalls;
    }

    // A tree whose material 0 is drawn by a LOD 0 item of the kind.
    static SRawTree TreeWith(const SRawMaterial& sMaterial, ERawGeometryKind eKind = RAW_GEOMETRY_BRANCH)
    {
        SRawTree sTree;
        sTree.m_vMaterials.push_back(sMaterial);
        sTree.m_aLods.resize(1);
        sTree.m_aLods[0].GeometryList(eKind)->emplace_back();
        // The marks are computed from the materials and items present now, so this comes last. A
        // material pushed onto the returned tree later stays unmarked and counts as not drawn.
        FlagLodZeroUsage(sTree);
        return sTree;
    }

    // Copies into out/, keeping what was printed.
    bool Copy(SRawTree& sTree)
    {
        // Only one capture of stdout can be active at a time, so a test must not call this while
        // it holds a capture of its own. The texture paths inside sTree are rewritten in place.
        testing::internal::CaptureStdout();
        const bool bCopied = CopyTextures(sTree, Path("out"), m_options);
        m_strConsole = testing::internal::GetCapturedStdout();
        return bCopied;
    }

    QTemporaryDir m_folder;
    // Starts as the option defaults plus the recording converter. Copy reads it at call time, so
    // tests change it before calling.
    STextureCopyOptions m_options;
    // Holds the output of the latest Copy only.
    std::string m_strConsole;
};
} // namespace

// Every material starts with bits 0 to 13 set. The low seven bits (0x7F) must survive, while bits
// 7 to 13 are cleared and set again from what LOD 0 draws.
TEST_F(TextureCopyingTest, FirstLodUsageMarksReplaceTheOldOnes)
{
    SRawTree sTree;
    sTree.m_vMaterials.resize(7);
    for (SRawMaterial& sMaterial : sTree.m_vMaterials)
        sMaterial.m_uiFlags = 0x3FFFu;
    sTree.m_aLods.resize(2);
    // The position in this array is also the material index given to the item, so auiExpected has
    // to follow the same order.
    const ERawGeometryKind aKinds[] = {RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_FROND, RAW_GEOMETRY_CAP,
                                       RAW_GEOMETRY_LEAF,   RAW_GEOMETRY_FACING_LEAF, RAW_GEOMETRY_MESH};
    for (uint32_t uiKind = 0; uiKind < 6; ++uiKind)
    {
        sTree.m_aLods[0].GeometryList(aKinds[uiKind])->emplace_back();
        sTree.m_aLods[0].GeometryList(aKinds[uiKind])->back().m_uiMaterialIndex = uiKind;
    }
    // LOD 1 and a reference past the list mark nothing.
    sTree.m_aLods[1].m_vBranches.emplace_back();
    // Material 6 is used in LOD 1 alone, so it ends with just 0x7F, the last entry of auiExpected
    // being 0.
    sTree.m_aLods[1].m_vBranches.back().m_uiMaterialIndex = 6;
    sTree.m_aLods[0].m_vMeshes.emplace_back();
    // With seven materials the valid indices are 0 to 6, so 7 is the first one past the end and
    // must be skipped rather than followed.
    sTree.m_aLods[0].m_vMeshes.back().m_uiMaterialIndex = 7;

    FlagLodZeroUsage(sTree);
    // All six drawn materials share 0x80 and add bits for their kind: the branch gives 0x80 +
    // 0x100 = 0x180, and the facing leaf 0x80 + 0x400 + 0x800 = 0xC80, which includes the leaf's
    // 0x400. Material 0 therefore ends as 0x7F | 0x180 = 0x1FF.
    const uint32_t auiExpected[] = {0x180, 0x1080, 0x280, 0x480, 0xC80, 0x2080, 0};
    for (size_t nMaterial = 0; nMaterial < 7; ++nMaterial)
        EXPECT_EQ(sTree.m_vMaterials[nMaterial].m_uiFlags, 0x7Fu | auiExpected[nMaterial]) << nMaterial;
}

// One material takes a different route in each of its five layers: conversion, already in place,
// plain copy, missing source, and conversion caused by the suffix's case alone.
TEST_F(TextureCopyingTest, CopiesConversionsAndTexturesAlreadyInPlace)
{
    SRawMaterial sMaterial;
    sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = WriteFile("src/bark.png", "png bytes");
    // This source is its own destination, so it must be neither copied nor converted, and its
    // bytes stay as they are.
    sMaterial.m_astrTextures[RAW_TEXTURE_NORMAL] = WriteFile("out/bark_n.tga", "normal bytes");
    sMaterial.m_astrTextures[RAW_TEXTURE_SPECULAR] = WriteFile("src/spec.tga", "specular bytes");
    // This file is never created. A missing source is no failure: the path is emptied, nothing is
    // printed and the result stays true.
    sMaterial.m_astrTextures[RAW_TEXTURE_DETAIL] = Path("src/missing.tga");
    sMaterial.m_astrTextures[RAW_TEXTURE_DETAIL_NORMAL] = WriteFile("src/detail_n.TGA", "detail normal");
    SRawTree sTree = TreeWith(sMaterial);
    // A second material that the first LOD does not draw keeps everything.
    SRawMaterial sUnused;
    sUnused.m_astrTextures[RAW_TEXTURE_DIFFUSE] = WriteFile("src/unused.png");
    sUnused.m_astrTextures[RAW_TEXTURE_DETAIL] = Path("src/missing.tga");
    // Added after TreeWith has set the usage marks, so this material carries none.
    sTree.m_vMaterials.push_back(sUnused);

    EXPECT_TRUE(Copy(sTree));
    EXPECT_EQ(m_strConsole, "");
    // Points into the material inside the vector, so m_vMaterials must not grow while it is in
    // use.
    const std::string* astrPaths = sTree.m_vMaterials[0].m_astrTextures;
    EXPECT_EQ(astrPaths[RAW_TEXTURE_DIFFUSE], Path("out/bark.tga"));
    EXPECT_EQ(ReadFile("out/bark.tga"), "converted\n");
    EXPECT_EQ(astrPaths[RAW_TEXTURE_NORMAL], Path("out/bark_n.tga"));
    EXPECT_EQ(ReadFile("out/bark_n.tga"), "normal bytes");
    EXPECT_EQ(astrPaths[RAW_TEXTURE_SPECULAR], Path("out/spec.tga"));
    EXPECT_EQ(ReadFile("out/spec.tga"), "specular bytes");
    EXPECT_EQ(astrPaths[RAW_TEXTURE_DETAIL], "");
    // Suffixes compare case-sensitively: TGA is converted to tga.
    EXPECT_EQ(astrPaths[RAW_TEXTURE_DETAIL_NORMAL], Path("out/detail_n.tga"));
    // Just two runs are recorded, in layer order. The specular copy is missing from the list
    // because a tga going to tga with no option set is copied without the converter.
    EXPECT_EQ(Calls(), std::vector<std::string>({Path("src/bark.png") + "|" + Path("out/bark.tga") + "|",
                                                 "-is_normal|" + Path("src/detail_n.TGA") + "|" +
                                                     Path("out/detail_n.tga") + "|"}));

    EXPECT_EQ(sTree.m_vMaterials[1].m_astrTextures[RAW_TEXTURE_DIFFUSE], sUnused.m_astrTextures[RAW_TEXTURE_DIFFUSE]);
    // The same missing path was emptied in the drawn material, so its survival here shows that
    // undrawn materials are not even looked at for missing files.
    EXPECT_EQ(sTree.m_vMaterials[1].m_astrTextures[RAW_TEXTURE_DETAIL], Path("src/missing.tga"));
    EXPECT_FALSE(Exists("out/unused.tga"));
}

TEST_F(TextureCopyingTest, ConverterArgumentsAndNames)
{
    struct SCase
    {
        const char* m_pWhat;
        int         m_nLayer;
        const char* m_pSource;
        // A plain function pointer is enough because the lambdas capture nothing; each changes
        // just the material and options it is given.
        void        (*m_pSetUp)(SRawMaterial&, STextureCopyOptions&);
        const char* m_pArguments;   // before the two paths
        const char* m_pDestination; // in out/
    };
    // Each case must lead to exactly one converter run, even where source and destination are both
    // tga, because the options ask for a change. For normal maps the material's flip and the run's
    // flip cancel out: either one alone gives -flip_green, both together give none.
    const SCase aCases[] = {
        {"colour adjustment", RAW_TEXTURE_DIFFUSE, "bark.tga",
         [](SRawMaterial& m, STextureCopyOptions&) { m.m_uiDiffuseColor = 255; m.m_fDiffuseAmount = 0.25f; },
         "-color_adj|255|0.25|", "bark 255250.tga"},
        {"detail colour adjustment with underscores", RAW_TEXTURE_DETAIL, "my detail.tga",
         [](SRawMaterial& m, STextureCopyOptions& o) {
             // The name gains the colour and then the amount times 1000: 4278190335 and 0.5 give
             // "4278190335500", as 255 and 0.25 give "255250" above. The underscore option also
             // replaces the space inside "my detail". The colour exceeds the signed 32-bit range,
             // so printing it as signed would show up here.
             m.m_uiDetailColor = 4278190335u; m.m_fDetailAmount = 0.5f; o.m_bUnderscores = true; },
         "-color_adj|4278190335|0.5|", "my_detail_4278190335500.tga"},
        {"a material's flip of a normal map", RAW_TEXTURE_NORMAL, "n.tga",
         [](SRawMaterial& m, STextureCopyOptions&) { m.m_uiFlags |= RAW_MATERIAL_FLIP_NORMAL_GREEN; },
         "-flip_green|-is_normal|", "n.tga"},
        {"the run's flip, inverted by the material", RAW_TEXTURE_DETAIL_NORMAL, "n.png",
         [](SRawMaterial& m, STextureCopyOptions& o) { m.m_uiFlags |= RAW_MATERIAL_FLIP_NORMAL_GREEN; o.m_bFlipGreen = true; },
         "-is_normal|", "n.tga"},
        {"the run's flip", RAW_TEXTURE_DETAIL_NORMAL, "n.tga",
         [](SRawMaterial&, STextureCopyOptions& o) { o.m_bFlipGreen = true; o.m_bCreateHeight = true; },
         "-flip_green|-is_normal|-create_height|", "n.tga"},
        {"forced height wins", RAW_TEXTURE_NORMAL, "n.tga",
         [](SRawMaterial&, STextureCopyOptions& o) { o.m_bCreateHeight = true; o.m_bForceHeight = true; },
         "-is_normal|-force_height|", "n.tga"},
        {"specular: no normal map, no flip, no adjustment", RAW_TEXTURE_SPECULAR, "s.png",
         [](SRawMaterial& m, STextureCopyOptions& o) {
             // All of these settings affect other layers but must leave the specular layer alone.
             // The source is a png so that the converter still runs and its empty argument list
             // can be seen.
             m.m_uiFlags |= RAW_MATERIAL_FLIP_NORMAL_GREEN; m.m_fDiffuseAmount = 1.0f; m.m_fDetailAmount = 1.0f;
             o.m_bFlipGreen = true; o.m_bForceHeight = true; },
         "", "s.tga"},
        {"separate alpha", RAW_TEXTURE_DIFFUSE, "leaf.tga",
         [](SRawMaterial&, STextureCopyOptions& o) { o.m_bSeparateAlpha = true; o.m_bInvertAlpha = true; },
         "-separate_alpha|-invert_alpha|", "leaf.tga"},
        {"invert alpha alone does nothing", RAW_TEXTURE_DIFFUSE, "leaf.png",
         [](SRawMaterial&, STextureCopyOptions& o) { o.m_bInvertAlpha = true; o.m_nFormat = 3; },
         "", "leaf.jpg"},
        {"format codes", RAW_TEXTURE_DIFFUSE, "leaf.tga",
         [](SRawMaterial&, STextureCopyOptions& o) { o.m_nFormat = 6; }, "", "leaf.tif"},
    };
    for (const SCase& sCase : aCases)
    {
        SCOPED_TRACE(sCase.m_pWhat);
        // The log is only ever appended to, so without this the runs of earlier cases would be
        // counted again.
        QFile::remove(QString::fromStdString(Path("tools/calls.txt")));
        // Several cases write the same name, such as n.tga, so out/ is emptied to keep an earlier
        // result from standing in for a new one.
        QDir(QString::fromStdString(Path("out"))).removeRecursively();
        QDir().mkpath(QString::fromStdString(Path("out")));
        SRawMaterial sMaterial;
        // A copy of the untouched defaults, so that no case inherits the settings of the one
        // before.
        STextureCopyOptions sOptions = m_options;
        sCase.m_pSetUp(sMaterial, sOptions);
        sMaterial.m_astrTextures[sCase.m_nLayer] = WriteFile(std::string("src/") + sCase.m_pSource);
        SRawTree sTree = TreeWith(sMaterial);
        // Copy reads m_options, so the case's options are swapped in for the call and back
        // afterwards. After the second swap sOptions holds the case's options again, which the
        // alpha check below reads.
        std::swap(m_options, sOptions);
        EXPECT_TRUE(Copy(sTree)) << m_strConsole;
        std::swap(m_options, sOptions);

        const std::string strDestination = Path(std::string("out/") + sCase.m_pDestination);
        EXPECT_EQ(sTree.m_vMaterials[0].m_astrTextures[sCase.m_nLayer], strDestination);
        EXPECT_EQ(Calls(), std::vector<std::string>({std::string(sCase.m_pArguments) + Path("src/") +
                                                     sCase.m_pSource + "|" + strDestination + "|"}));
        const bool bAlpha = sOptions.m_bSeparateAlpha;
        // The record is the destination without its suffix, then "_Alpha." and the source's
        // suffix: out/leaf.tga from leaf.tga gives out/leaf_Alpha.tga. Without separate alpha it
        // stays empty.
        EXPECT_EQ(sTree.m_vMaterials[0].m_astrAlphaTextures[sCase.m_nLayer],
                  bAlpha ? Path("out/leaf_Alpha.tga") : std::string());
    }
}

TEST_F(TextureCopyingTest, LayersLeftOutKeepTheirPaths)
{
    SRawMaterial sMaterial;
    for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
        sMaterial.m_astrTextures[nLayer] = WriteFile("src/layer" + std::to_string(nLayer) + ".tga");
    const SRawMaterial sOriginal = sMaterial;
    struct SCase
    {
        bool m_bIncludeDetail;
        bool m_bIncludeNormal;
        bool m_abCopied[RAW_TEXTURE_LAYER_COUNT];
    };
    // The flags follow the layer index. Leaving out detail drops layers 3 and 4, leaving out
    // normals drops 1 and 4, so layer 4 needs both switches on.
    for (const SCase& sCase : {SCase{false, true, {true, true, true, false, false}},
                               SCase{true, false, {true, false, true, true, false}},
                               SCase{false, false, {true, false, true, false, false}}})
    {
        // Copying rewrites the paths, so each case needs a new tree made from the unchanged
        // sMaterial.
        SRawTree sTree = TreeWith(sMaterial, RAW_GEOMETRY_MESH);
        m_options.m_bIncludeDetail = sCase.m_bIncludeDetail;
        m_options.m_bIncludeNormal = sCase.m_bIncludeNormal;
        EXPECT_TRUE(Copy(sTree));
        for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
            EXPECT_EQ(sTree.m_vMaterials[0].m_astrTextures[nLayer],
                      sCase.m_abCopied[nLayer] ? Path("out/layer" + std::to_string(nLayer) + ".tga")
                                               : sOriginal.m_astrTextures[nLayer])
                << nLayer;
    }
    EXPECT_TRUE(Calls().empty());
}

// Opening the destination for writing would empty a source that is the same file, so sameness has
// to be judged by the file reached and not by the spelling of its path.
TEST_F(TextureCopyingTest, ATextureIsNeverCopiedOntoItself)
{
    // The same file named through "..", and through a link to the folder.
    const std::string strTexture = WriteFile("out/bark.tga", "the only copy");
    // QFile::link takes the target first, then the link: "linked" becomes another name for out/.
    ASSERT_TRUE(QFile::link(QString::fromStdString(Path("out")), QString::fromStdString(Path("linked"))));
    for (const std::string& strSource : {Path("src/../out/bark.tga"), Path("linked/bark.tga")})
    {
        SRawMaterial sMaterial;
        sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = strSource;
        SRawTree sTree = TreeWith(sMaterial);
        EXPECT_TRUE(Copy(sTree));
        // The path keeps the spelling it came with and is not rewritten to out/bark.tga.
        EXPECT_EQ(sTree.m_vMaterials[0].m_astrTextures[RAW_TEXTURE_DIFFUSE], strSource);
        EXPECT_EQ(ReadFile("out/bark.tga"), "the only copy");
    }
    // Also when the destination folder is reached through the link.
    SRawMaterial sMaterial;
    sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = strTexture;
    SRawTree sTree = TreeWith(sMaterial);
    testing::internal::CaptureStdout();
    // Called directly because Copy is fixed to out/. This time the source has the plain path and
    // the destination goes through the link.
    EXPECT_TRUE(CopyTextures(sTree, Path("linked"), m_options));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(ReadFile("out/bark.tga"), "the only copy");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TextureCopyingTest, EveryFailureIsReported)
{
    struct SCase
    {
        const char* m_pWhat;
        const char* m_pConverter;   // script text; null: no converter at that path
        const char* m_pSource;
    };
    // The converters fail in different ways: one cannot be started, one exits with 3, one is
    // killed by a signal, and one exits with 0 but leaves no output, which the exit code alone
    // would not reveal.
    const SCase aCases[] = {
        {"missing converter", nullptr, "bark.png"},
        {"failing converter", "#!/bin/sh\necho failed\nexit 3\n", "bark.png"},
        {"crashing converter", "#!/bin/sh\nkill -SEGV $$\n", "bark.png"},
        {"converter that writes nothing", "#!/bin/sh\nexit 0\n", "bark.png"},
        {"plain copy onto a folder in the way", "", "bark.tga"},
    };
    for (const SCase& sCase : aCases)
    {
        SCOPED_TRACE(sCase.m_pWhat);
        STextureCopyOptions sOptions;
        sOptions.m_strConverter = sCase.m_pConverter == nullptr ? Path("tools/absent")
                                                                 : MakeConverter(sCase.m_pConverter, "broken");
        SRawMaterial sMaterial;
        sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = WriteFile(std::string("src/") + sCase.m_pSource);
        // A texture that is fine is still copied.
        sMaterial.m_astrTextures[RAW_TEXTURE_SPECULAR] = WriteFile("src/spec.tga");
        // An older destination does not pass for the converter's output; a
        // folder of that name cannot be replaced by a copy.
        QDir(QString::fromStdString(Path("out/bark.tga"))).removeRecursively();
        QFile::remove(QString::fromStdString(Path("out/bark.tga")));
        // The empty script marks the folder case. It is never needed as a converter, since tga to
        // tga is a plain copy. The inner folder keeps out/bark.tga from being empty, so a simple
        // folder removal cannot clear the way.
        if (sCase.m_pConverter != nullptr && sCase.m_pConverter[0] == '\0')
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("out/bark.tga/inside"))));
        else
            WriteFile("out/bark.tga", "old");
        SRawTree sTree = TreeWith(sMaterial);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(CopyTextures(sTree, Path("out"), sOptions));
        const std::string strDestination = Path("out/bark.tga");
        // The match is exact: one error line per failed texture, and the word "failed" echoed by
        // the second script must not reach the console.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "<error> Could not copy texture [" + Path("src/") +
                                                              sCase.m_pSource + "] to [" + strDestination + "]\n");
        // Even after a failure the material names the destination, not the source.
        EXPECT_EQ(sTree.m_vMaterials[0].m_astrTextures[RAW_TEXTURE_DIFFUSE], strDestination);
        EXPECT_EQ(sTree.m_vMaterials[0].m_astrTextures[RAW_TEXTURE_SPECULAR], Path("out/spec.tga"));
        EXPECT_EQ(ReadFile("out/spec.tga"), "texture bytes");
    }
}

TEST_F(TextureCopyingTest, TreesSharingATextureWriteItOneAfterTheOther)
{
    // One MiB of a single letter: writes that ran into each other could show as a wrong length or
    // wrong bytes.
    const std::string strSource = WriteFile("src/shared.tga", std::string(1 << 20, 'x'));
    const std::string strConverted = WriteFile("src/shared_n.png");
    const int nTrees = 16;
    std::vector<SRawTree> vTrees;
    for (int nTree = 0; nTree < nTrees; ++nTree)
    {
        SRawMaterial sMaterial;
        sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = strSource;
        sMaterial.m_astrTextures[RAW_TEXTURE_NORMAL] = strConverted;
        vTrees.push_back(TreeWith(sMaterial));
    }
    // Chars rather than bools, because std::vector<bool> packs its elements into shared bytes and
    // threads writing neighbouring ones would race.
    std::vector<char> vCopied(nTrees, 0);
    const std::string strFolder = Path("out");
    // The capture surrounds the whole parallel loop, since captures cannot overlap and the threads
    // share one stdout.
    testing::internal::CaptureStdout();
#pragma omp parallel for schedule(static) num_threads(8)
    for (int nTree = 0; nTree < nTrees; ++nTree)
        vCopied[size_t(nTree)] = CopyTextures(vTrees[size_t(nTree)], strFolder, m_options) ? 1 : 0;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int nTree = 0; nTree < nTrees; ++nTree)
        EXPECT_EQ(vCopied[size_t(nTree)], 1) << nTree;
    EXPECT_EQ(ReadFile("out/shared.tga"), std::string(1 << 20, 'x'));
    EXPECT_EQ(ReadFile("out/shared_n.tga"), "converted\n");
    // Each tree runs the converter for itself, 16 runs for 16 trees; a result written by another
    // tree is not reused.
    EXPECT_EQ(Calls().size(), size_t(nTrees));
}
