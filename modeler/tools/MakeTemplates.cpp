// make_templates <folder>: builds the predefined templates that the Add
// Geometry menus offer through the model's own API and saves them into the
// folder (templates/ of the source tree): one generator of each kind to
// hang under the selection, and two whole starting trees. Seeds and
// identifiers are fixed, so every run writes the same bytes; re-run it when
// a node kind's template or the template file changes.
#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "PlainSysApp.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "generation/NewGeneratorSeeds.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"
#include "tools/GeneratorSetup.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The host a saving Modeler would be: identifiers from a counter (the same
// on every run), curve cells as curve properties, messages on stderr.
class TemplateWriterHost : public PlainSysApp
{
public:
    TemplateWriterHost() { Register(); }

    ZelGuid NewGuid() override
    {
        ++m_uiCounter;
        return ZelGuid{{0x7E3A1E00u, static_cast<uint32_t>(m_uiCounter >> 32), static_cast<uint32_t>(m_uiCounter),
                        0x7EA5u}};
    }
    void PrintConsole(const char* pText) override { std::fputs(pText, stderr); }
    bool IsBatchMode() override { return true; }
    ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName, bool) override
    {
        return AddSplineProperty(pContainer, pName);
    }

private:
    uint64_t m_uiCounter = 0;
};

// The generators of a template hang below the parent handed in (the Tree
// generator of the model they are built in); they are all saved.
using Builder = void (*)(GeneratorSetup&, CTreeModel&, CGenerator*);

CGenerator* Trunk(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent, const char* pName, float fLength,
                  float fRadius)
{
    CGenerator* pTrunk = setup.AddGenerator(model, pParent, CTreeModel::kTemplateSpine, pName, 11, 1.0f, 0.0f, 1.0f);
    setup.SetValue(pTrunk, "Spine:Length", fLength, fLength * 0.1f);
    setup.SetValue(pTrunk, "Branch:Radius", fRadius);
    setup.SetValue(pTrunk, "Branch:Flares:Number", 4.0f);
    setup.SetBool(pTrunk, "Geometry Types:Cap", true);
    pTrunk->UpdateProperties();
    return pTrunk;
}

// Woody children: nCount per parent along its upper part, shorter towards
// the parent's tip, tilted away from it; the radius is relative to the
// parent's.
CGenerator* Branches(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent, const char* pName, int nSeed,
                     float fCount, float fLength, float fRadius, float fShortening)
{
    const ZelBezierSpline shorterUp = GeneratorSetup::Line(1.0f, fShortening);
    CGenerator* pBranches =
        setup.AddGenerator(model, pParent, CTreeModel::kTemplateSpine, pName, nSeed, fCount, 0.3f, 0.95f);
    setup.SetValue(pBranches, "Spine:Length", fLength, fLength * 0.1f, &shorterUp);
    setup.SetValue(pBranches, "Branch:Radius", fRadius, 0.0f, &shorterUp);
    setup.SetValue(pBranches, "Spine:Start angle", 0.3f, 0.03f);
    setup.SetBool(pBranches, "Branch:Welding:Enabled", true);
    pBranches->UpdateProperties();
    return pBranches;
}

CGenerator* LeafCards(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent, const char* pName, float fCount)
{
    CGenerator* pLeaves = setup.AddGenerator(model, pParent, CTreeModel::kTemplateLeaf, pName, 41, fCount, 0.1f, 1.0f);
    pLeaves->UpdateProperties();
    return pLeaves;
}

// Fronds instead of bark: strips along short spines.
CGenerator* Fronds(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent, const char* pName, int nSeed,
                   float fCount, float fLength)
{
    CGenerator* pFronds = Branches(setup, model, pParent, pName, nSeed, fCount, fLength, 0.3f, 0.4f);
    setup.SetBool(pFronds, "Geometry Types:Frond", true);
    setup.SetBool(pFronds, "Geometry Types:Branch", false);
    setup.SetBool(pFronds, "Geometry Types:Cap", false);
    setup.SetValue(pFronds, "Frond:Count", 2.0f);
    setup.SetBool(pFronds, "Frond:Normals:Two sided", true);
    pFronds->UpdateProperties();
    return pFronds;
}

// One node of the kind per parent.
CGenerator* Single(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent, CTreeModel::NodeTemplate eKind,
                   const char* pName)
{
    return setup.AddGenerator(model, pParent, eKind, pName, 7, 1.0f, 0.0f, 1.0f);
}

void BuildTrunk(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Trunk(setup, model, pParent, "Trunk", 30.0f, 1.0f);
}

void BuildBranches(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Branches(setup, model, pParent, "Branches", 23, 12.0f, 14.0f, 0.5f, 0.45f);
}

void BuildTwigs(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Branches(setup, model, pParent, "Twigs", 37, 8.0f, 5.0f, 0.45f, 0.45f);
}

void BuildFronds(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Fronds(setup, model, pParent, "Fronds", 43, 10.0f, 5.0f);
}

void BuildLeafCards(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    LeafCards(setup, model, pParent, "Leaves", 14.0f);
}

// The built-in leaf mesh in place of the card.
void BuildLeafMeshes(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    const int kBuiltInLeafMesh = -3;
    CGenerator* pLeaves = LeafCards(setup, model, pParent, "Leaf Meshes", 14.0f);
    setup.SetInt(pLeaves, "Leaves:Type:0:Geometry", kBuiltInLeafMesh);
    pLeaves->UpdateProperties();
}

void BuildZone(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Single(setup, model, pParent, CTreeModel::kTemplateZone, "Zone");
}

void BuildProxy(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Single(setup, model, pParent, CTreeModel::kTemplateProxy, "Proxy");
}

void BuildCage(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Single(setup, model, pParent, CTreeModel::kTemplateCage, "Cage");
}

void BuildSubDivTrunk(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    Single(setup, model, pParent, CTreeModel::kTemplateSubDiv, "SubD Trunk");
}

void BuildSubDivBranches(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    setup.AddGenerator(model, pParent, CTreeModel::kTemplateSubDiv, "SubD Branches", 29, 6.0f, 0.3f, 0.95f);
}

void BuildBroadleafTree(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    CGenerator* pTrunk = Trunk(setup, model, pParent, "Trunk", 30.0f, 1.1f);
    CGenerator* pBranches = Branches(setup, model, pTrunk, "Branches", 23, 12.0f, 14.0f, 0.5f, 0.45f);
    CGenerator* pTwigs = Branches(setup, model, pBranches, "Twigs", 37, 8.0f, 5.0f, 0.45f, 0.45f);
    LeafCards(setup, model, pTwigs, "Leaves", 14.0f);
}

void BuildConiferTree(GeneratorSetup& setup, CTreeModel& model, CGenerator* pParent)
{
    CGenerator* pTrunk = Trunk(setup, model, pParent, "Trunk", 45.0f, 0.8f);
    CGenerator* pBranches = Branches(setup, model, pTrunk, "Branches", 17, 60.0f, 14.0f, 0.35f, 0.15f);
    setup.SetValue(pBranches, "Spine:Start angle", 0.58f, 0.03f);
    pBranches->UpdateProperties();
    Fronds(setup, model, pBranches, "Needle Fronds", 19, 12.0f, 4.0f);
}

struct TemplateFile
{
    const char* m_pFileName;
    Builder m_build;
};

const TemplateFile kFiles[] = {
    {"Trunk.vtp", BuildTrunk},
    {"Branches.vtp", BuildBranches},
    {"Twigs.vtp", BuildTwigs},
    {"Fronds.vtp", BuildFronds},
    {"Leaf Cards.vtp", BuildLeafCards},
    {"Leaf Meshes.vtp", BuildLeafMeshes},
    {"Zone.vtp", BuildZone},
    {"Proxy.vtp", BuildProxy},
    {"SubD Trunk.vtp", BuildSubDivTrunk},
    {"SubD Branch.vtp", BuildSubDivBranches},
    {"Cage.vtp", BuildCage},
    {"Broadleaf Tree.vtp", BuildBroadleafTree},
    {"Conifer Tree.vtp", BuildConiferTree},
};

// A fresh document with the template's generators below its Tree
// generator, all of them selected and saved as a template.
bool WriteTemplate(TemplateWriterHost& host, const fs::path& folder, const TemplateFile& file)
{
    CTreeDocument document;
    CTreeModel& model = document.GetTreeModel();
    GeneratorSetup setup;
    const size_t nBefore = model.GetGenerators().size();
    file.m_build(setup, model, model.GetTreeGenerator());
    if (setup.HasFailed())
    {
        std::fprintf(stderr, "%s: not built\n", file.m_pFileName);
        return false;
    }
    model.GetEditTools().SelectAll(false);
    const std::vector<CGenerator*>& generators = model.GetGenerators();
    for (size_t i = nBefore; i < generators.size(); ++i)
        generators[i]->SetSelected(true);
    const fs::path path = folder / file.m_pFileName;
    if (!document.SaveAsTemplate(path.generic_string()).Report(&host))
    {
        std::fprintf(stderr, "%s: not saved\n", path.generic_string().c_str());
        return false;
    }
    std::printf("wrote %s\n", path.generic_string().c_str());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_templates <folder>\n");
        return 2;
    }
    std::error_code error;
    const fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder, error);
    // New generators seed themselves from the clock: a fixed one makes every
    // run alike.
    NewGeneratorSeeds::SetClock([]() -> uint32_t { return 1765000000u; });
    TemplateWriterHost host;
    for (const TemplateFile& file : kFiles)
    {
        if (!WriteTemplate(host, folder, file))
            return 1;
    }
    return 0;
}
