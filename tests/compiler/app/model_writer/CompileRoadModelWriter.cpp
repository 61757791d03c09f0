// Writes a model as the Modeler saves it, for the compile road: a tree of
// spine generators (a trunk, four branches) carrying leaves, computed, saved
// with its geometry embedded. The branches' material is copied whole; the
// leaves' material goes into the atlas.
//
//   compile_road_model_writer <model.vpm> <bark.tga> <leaf.tga>
//
// Prints "levels <n> nodes <n> shape <hash>" (the trunk's computed levels of
// detail, the tree's node count, a hash of every node's length and position
// bits) and exits 0, or prints what failed and exits 1.
//
// New generators take their seeds from the clock's second; the program sets
// the clock, so every run writes the same tree.

#include "RecordingSysApp.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "generation/NewGeneratorSeeds.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"
#include "nodes/spine/SpineNode.h"
#include "nodes/start/StartNode.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// The host the Modeler's main window would be: curve cells of table
// properties are curve properties, the document answers its own state, and
// files are stored relative to the model's folder.
class WriterHost : public RecordingSysApp
{
public:
    explicit WriterHost(const std::string& strModel)
        : m_modelFolder(std::filesystem::absolute(strModel).parent_path())
    {
        m_fnCreateCurveProperty = [](ZelPropertyContainer* pContainer, const char* pName, bool) -> ZelProperty* {
            return AddSplineProperty(pContainer, pName);
        };
        m_fnMakeRelativePath = [this](const char* pPath) {
            return std::filesystem::path(pPath).lexically_relative(m_modelFolder).generic_string();
        };
        m_fnMakeAbsolutePath = [this](const char* pPath) { return (m_modelFolder / pPath).generic_string(); };
    }
    bool IsLoadingModelFile() override { return m_pDocument != nullptr && m_pDocument->IsLoadingFile(); }
    bool IsSavingDocument() override { return m_pDocument != nullptr && m_pDocument->IsSaving(); }
    bool IsActiveViewBusy() override { return m_pDocument != nullptr && m_pDocument->IsLoading(); }
    bool IsApplyingUndo() override { return m_pDocument != nullptr && m_pDocument->IsApplyingUndo(); }

    const CTreeDocument* m_pDocument = nullptr; // not owned

private:
    std::filesystem::path m_modelFolder;
};

int Fail(const std::string& strWhat)
{
    std::fprintf(stderr, "%s\n", strWhat.c_str());
    return 1;
}

ZelProperty* Find(ZelPropertyContainer* pObject, const char* pName)
{
    ZelProperty* pProperty = pObject->FindProperty(pName);
    if (pProperty == nullptr)
        std::fprintf(stderr, "no property \"%s\"\n", pName);
    return pProperty;
}

// A generator of the template at the level, seeded, with an exact number of
// nodes.
CGenerator* AddGenerator(CTreeModel& model, CTreeModel::NodeTemplate eTemplate, const char* pName, int nLevel,
                         int nSeed, float fCount)
{
    CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(eTemplate));
    pGenerator->SetName(pName);
    pGenerator->SetLevel(nLevel);
    pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(nSeed);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    auto* pNumber = dynamic_cast<CSplineProperty*>(Find(pGenerator, "Generation:Absolute:Number"));
    if (pNumber == nullptr)
        return nullptr;
    pNumber->SetCurveValue(fCount);
    pNumber->SetVariance(0.0f);
    pNumber->Changed();
    pGenerator->UpdateProperties();
    return pGenerator;
}

bool SetMaterial(CGenerator* pGenerator, const char* pName, int nMaterial)
{
    ZelProperty* pMaterial = Find(pGenerator, pName);
    if (pMaterial == nullptr)
        return false;
    pMaterial->SetInt(nMaterial);
    pGenerator->UpdateProperties();
    return true;
}

// Node count and an FNV-1a hash over every node's length and position, bit
// for bit, depth first.
void HashTree(CNode* pNode, size_t& nNodes, uint64_t& uiHash)
{
    ++nNodes;
    const float afValues[] = {pNode->GetLength(), pNode->GetPosition().x, pNode->GetPosition().y,
                              pNode->GetPosition().z};
    for (float fValue : afValues)
    {
        uint32_t uiBits = 0;
        std::memcpy(&uiBits, &fValue, sizeof(uiBits));
        uiHash = (uiHash ^ uiBits) * 1099511628211ull;
    }
    for (ZelDisplayObject* pChild : pNode->GetChildren())
    {
        if (auto* pChildNode = dynamic_cast<CNode*>(pChild))
            HashTree(pChildNode, nNodes, uiHash);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: compile_road_model_writer <model.vpm> <bark.tga> <leaf.tga>");
    NewGeneratorSeeds::SetClock([]() -> uint32_t { return 1765000000u; });
    WriterHost host(argv[1]);
    CTreeDocument document;
    host.m_pDocument = &document;
    CTreeModel& model = document.GetTreeModel();

    const int nBark = model.GetAssets().AddMaterialFromTexture(argv[2], -1, false);
    const int nLeaf = model.GetAssets().AddMaterialFromTexture(argv[3], -1, false);
    if (nBark < 0 || nLeaf < 0)
        return Fail("the materials were not made");

    ZelProperty* pLevels = Find(model.GetTreeGenerator(), "Level of Detail:Enabled");
    ZelProperty* pEmbed = Find(model.GetTreeGenerator(), "File:Embed geometry");
    if (pLevels == nullptr || pEmbed == nullptr)
        return 1;
    pLevels->SetBool(true);
    pEmbed->SetBool(true);
    model.GetTreeGenerator()->UpdateProperties();

    CGenerator* pTrunk = AddGenerator(model, CTreeModel::kTemplateSpine, "Trunk", 1, 7, 1.0f);
    CGenerator* pBranches = AddGenerator(model, CTreeModel::kTemplateSpine, "Branches", 2, 13, 4.0f);
    CGenerator* pLeaves = AddGenerator(model, CTreeModel::kTemplateLeaf, "Leaves", 3, 17, 12.0f);
    if (pTrunk == nullptr || pBranches == nullptr || pLeaves == nullptr)
        return 1;
    if (!SetMaterial(pTrunk, "Materials:Branch:0:Material", nBark) ||
        !SetMaterial(pBranches, "Materials:Branch:0:Material", nBark) ||
        !SetMaterial(pLeaves, "Leaves:Type:0:Material", nLeaf))
        return 1;
    if (CreateLink(&model, model.GetTreeGenerator(), pTrunk) == nullptr ||
        CreateLink(&model, pTrunk, pBranches) == nullptr || CreateLink(&model, pBranches, pLeaves) == nullptr)
        return Fail("the generators were not linked");
    model.GetCompute().InvalidateTree();
    if (!model.GetCompute().Compute())
        return Fail("the model did not compute");

    size_t nLevels = 0;
    for (const CNode* pNode : pTrunk->GetNodes())
    {
        if (const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode))
            nLevels = pSpine->m_mesh.m_vLods.size();
    }
    if (!document.Save(argv[1], false))
        return Fail("the model was not saved: " + host.ConsoleText());
    size_t nNodes = 0;
    uint64_t uiHash = 14695981039346656037ull;
    HashTree(model.GetRootNode(), nNodes, uiHash);
    std::printf("levels %zu nodes %zu shape %016llx\n", nLevels, nNodes, static_cast<unsigned long long>(uiHash));
    return 0;
}
