// Every listed field of the raw tree schema from both ends: the Compiler
// writes a tree with each field set away from its default, to a value of its
// own, and the exporter must read each back unchanged. The rows take their
// counts and names from the schema, so a field added there without a reader
// fails here. (The vertex components are checked by name in
// RawTreeRoundTripTest.) The render states are the Compiler's fixed defaults
// and cannot be set from its side: each must stand in the written file and
// arrive as written.

#include "RawTreeExchange.h"

#include "Formats/RawTreeSchema.h"
#include "Formats/WindBlock.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace
{
// The material whose texture layers are set: "Leaf", copied (no atlas).
constexpr size_t kLayerMaterial = 1;

std::string UserDataText(int nField)
{
    return "user data " + std::to_string(nField);
}

// A layer file's base name; the copy keeps it and takes an output extension.
std::string LayerBaseName(int nField)
{
    return std::string("layer_") + RawTextureLayerName(nField);
}

// A sample value of its own per curve and sample, exact in "%f".
float CurveSample(int nField, int nSample)
{
    return static_cast<float>(nField * 16 + nSample + 1) / 8.0f;
}

std::string CurveText(const float* pSamples)
{
    std::string strText;
    for (int nSample = 0; nSample < WindBlock::kCurvePoints; ++nSample)
        strText += std::to_string(pSamples[nSample]) + " ";
    return strText;
}

// The material's element in the written file.
pugi::xml_node WrittenMaterial(const pugi::xml_document& written)
{
    pugi::xml_node material =
        written.child(RawTreeElement::kRoot).child(RawTreeElement::kMaterials).child(RawTreeElement::kMaterial);
    for (size_t i = 0; i < kLayerMaterial && material; ++i)
        material = material.next_sibling(RawTreeElement::kMaterial);
    return material;
}

// One list of the schema: its size and names, how the Compiler's record is
// set away from the default, the text the exporter must read (given the
// written file) and what it did read.
struct SFieldGroup
{
    const char* m_pGroup;
    int m_nCount;
    const char* (*m_pName)(int nField);
    void (*m_pSet)(SCompilerTreeRecord& record, int nField);
    std::string (*m_pExpected)(const pugi::xml_document& written, int nField);
    std::string (*m_pRead)(const SRawTree& tree, int nField);
};

const SFieldGroup kFieldGroups[] = {
    {"UserData", RAW_USER_DATA_COUNT, [](int) { return RawTreeElement::kUserData; },
     [](SCompilerTreeRecord& record, int nField) { record.m_astrUserData[nField] = UserDataText(nField); },
     [](const pugi::xml_document&, int nField) { return UserDataText(nField); },
     [](const SRawTree& tree, int nField) { return tree.m_astrUserData[nField]; }},
    {"Textures", RAW_TEXTURE_LAYER_COUNT, RawTextureLayerName,
     [](SCompilerTreeRecord& record, int nField) {
         record.m_vMaterials[kLayerMaterial].m_astrLayerFiles[nField] = "/maps/" + LayerBaseName(nField) + ".png";
     },
     [](const pugi::xml_document&, int nField) { return LayerBaseName(nField); },
     [](const SRawTree& tree, int nField) {
         if (tree.m_vMaterials.size() <= kLayerMaterial)
             return std::string("(no material)");
         const std::string& strFile = tree.m_vMaterials[kLayerMaterial].m_astrTextures[nField];
         return strFile.substr(0, strFile.find('.'));
     }},
    {"EffectOptions", WindBlock::kOptionCount, WindBlock::OptionName,
     [](SCompilerTreeRecord& record, int nField) { record.m_sWind.m_abOptions[nField] = true; },
     [](const pugi::xml_document&, int) { return std::string("on"); },
     [](const SRawTree& tree, int nField) { return std::string(tree.m_sWind.m_abOptions[nField] ? "on" : "off"); }},
    {"Oscillation", WindBlock::OSCILLATION_COUNT, WindBlock::OscillationName,
     [](SCompilerTreeRecord& record, int nField) {
         for (int nSample = 0; nSample < WindBlock::kCurvePoints; ++nSample)
             record.m_sWind.m_aafOscillation[nField][nSample] = CurveSample(nField, nSample);
     },
     [](const pugi::xml_document&, int nField) {
         float afSamples[WindBlock::kCurvePoints];
         for (int nSample = 0; nSample < WindBlock::kCurvePoints; ++nSample)
             afSamples[nSample] = CurveSample(nField, nSample);
         return CurveText(afSamples);
     },
     [](const SRawTree& tree, int nField) { return CurveText(tree.m_sWind.m_aafOscillation[nField]); }},
    {"RenderState", RAW_RENDER_STATE_VALUE_COUNT, RawRenderStateName, [](SCompilerTreeRecord&, int) {},
     [](const pugi::xml_document& written, int nField) {
         const pugi::xml_attribute value =
             WrittenMaterial(written).child(RawTreeElement::kRenderState).attribute(RawRenderStateName(nField));
         return value ? std::string(value.value()) : std::string("(not written)");
     },
     [](const SRawTree& tree, int nField) {
         if (tree.m_vMaterials.size() <= kLayerMaterial)
             return std::string("(no material)");
         return std::to_string(tree.m_vMaterials[kLayerMaterial].m_anRenderStates[nField]);
     }},
};

TEST(RawTreeSchemaFields, EveryFieldWrittenByTheCompilerIsReadBackByTheExporter)
{
    CRawTreeWriteFixture fixture;
    ASSERT_TRUE(fixture.m_folder.isValid());
    fixture.BuildFixtureTree();
    SCompilerTreeRecord& record = fixture.m_tree.GetRecord();
    for (const SFieldGroup& group : kFieldGroups)
        for (int nField = 0; nField < group.m_nCount; ++nField)
            group.m_pSet(record, nField);

    SRawTree tree;
    std::string strConsole;
    ASSERT_TRUE(WriteAndReadRawTree(fixture, tree, strConsole)) << strConsole;
    pugi::xml_document written;
    ASSERT_TRUE(written.load_file(fixture.FilePath().c_str()));
    for (const SFieldGroup& group : kFieldGroups)
    {
        ASSERT_GT(group.m_nCount, 0) << group.m_pGroup;
        for (int nField = 0; nField < group.m_nCount; ++nField)
            EXPECT_EQ(group.m_pRead(tree, nField), group.m_pExpected(written, nField))
                << group.m_pGroup << " " << group.m_pName(nField) << " " << nField;
    }
}
} // namespace
