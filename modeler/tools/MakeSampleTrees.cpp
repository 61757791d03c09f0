// make_sample_trees <folder> [--threads N]: builds the shipped sample trees
// through the model's own API and saves them, with their textures, into the
// folder (samples/ of the source tree):
//   broadleaf.vpm  a trunk with flares and a cap, two levels of welded
//                  branches, leaf cards on the last; bark with a normal map
//   conifer.vpm    a tall trunk with whorls of drooping branches carrying
//                  needle fronds
// Seeds and identifiers are fixed, so a run on any thread count writes the
// same bytes.
#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "PlainSysApp.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "generation/NewGeneratorSeeds.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"
#include "node/CNode.h"
#include "tools/GeneratorSetup.h"
#include "tools/SampleWindow.h"
#include "wind/CFan.h"
#include "wind/WindWizardAnswers.h"
#include "wind/WindWizardPrompt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
namespace fs = std::filesystem;

// The host a saving Modeler would be: identifiers from a counter (the same
// on every run), curve cells as curve properties, paths relative to the
// model's folder, the document's own state, messages on stderr.
class SampleToolHost : public PlainSysApp
{
public:
    explicit SampleToolHost(int nThreads) : m_nThreads(nThreads) { Register(); }

    ZelGuid NewGuid() override
    {
        ++m_uiCounter;
        return ZelGuid{{0x5A3D1E00u, static_cast<uint32_t>(m_uiCounter >> 32), static_cast<uint32_t>(m_uiCounter),
                        0x7EE5u}};
    }
    void PrintConsole(const char* pText) override { std::fputs(pText, stderr); }
    bool IsBatchMode() override { return true; }
    void SetMultithreading(bool bOn) override
    {
#ifdef _OPENMP
        omp_set_num_threads(bOn ? m_nThreads : 1);
#else
        (void)bOn;
#endif
    }
    ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName, bool) override
    {
        return AddSplineProperty(pContainer, pName);
    }
    std::string MakeRelativePath(const char* pPath) override
    {
        return fs::path(pPath).lexically_relative(m_modelFolder).generic_string();
    }
    std::string MakeAbsolutePath(const char* pPath) override { return (m_modelFolder / pPath).generic_string(); }
    bool IsLoadingModelFile() override { return m_pDocument != nullptr && m_pDocument->IsLoadingFile(); }
    bool IsSavingDocument() override { return m_pDocument != nullptr && m_pDocument->IsSaving(); }
    bool IsActiveViewBusy() override { return m_pDocument != nullptr && m_pDocument->IsLoading(); }
    bool IsApplyingUndo() override { return m_pDocument != nullptr && m_pDocument->IsApplyingUndo(); }

    fs::path m_modelFolder;
    const CTreeDocument* m_pDocument = nullptr; // not owned

private:
    int m_nThreads;
    uint64_t m_uiCounter = 0;
};

// The wind wizard's answers for the plant kind, as a user would click them.
class FixedWindAnswers : public WindWizardPrompt
{
public:
    explicit FixedWindAnswers(int nPlantKind) : m_nPlantKind(nPlantKind) {}
    bool Ask(const std::vector<std::string>&, WindWizardAnswers& answers) override
    {
        answers.m_nPlantKind = m_nPlantKind;
        answers.m_nConditions = 1;
        return true;
    }

private:
    int m_nPlantKind;
};

// --- textures: uncompressed 32-bit Targa, origin at the bottom left ---------------------------

struct Rgba
{
    uint8_t r, g, b, a;
};

bool WriteTga(const fs::path& path, int nWidth, int nHeight, const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes(18 + pixels.size() * 4, 0);
    bytes[2] = 2; // true colour
    bytes[12] = static_cast<uint8_t>(nWidth & 0xFF);
    bytes[13] = static_cast<uint8_t>(nWidth >> 8);
    bytes[14] = static_cast<uint8_t>(nHeight & 0xFF);
    bytes[15] = static_cast<uint8_t>(nHeight >> 8);
    bytes[16] = 32;
    bytes[17] = 8; // alpha bits
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        bytes[18 + i * 4 + 0] = pixels[i].b;
        bytes[18 + i * 4 + 1] = pixels[i].g;
        bytes[18 + i * 4 + 2] = pixels[i].r;
        bytes[18 + i * 4 + 3] = pixels[i].a;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

uint8_t ToByte(float f)
{
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}

// A hash of a lattice point in [0, 1).
float Hash(int x, int y, int nSeed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 static_cast<uint32_t>(nSeed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

// Smooth value noise that wraps at nPeriodX by nPeriodY lattice cells.
float TiledNoise(float x, float y, int nPeriodX, int nPeriodY, int nSeed)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    auto at = [&](int xi, int yi) {
        return Hash(((xi % nPeriodX) + nPeriodX) % nPeriodX, ((yi % nPeriodY) + nPeriodY) % nPeriodY, nSeed);
    };
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Bark height in [0, 1]: vertical ridges broken by noise, tiling in both
// directions.
float BarkHeight(int x, int y, int nSize)
{
    const float u = static_cast<float>(x) / static_cast<float>(nSize);
    const float v = static_cast<float>(y) / static_cast<float>(nSize);
    const float fWarp = TiledNoise(u * 8.0f, v * 4.0f, 8, 4, 3) * 0.6f;
    const float fRidges = 0.5f + 0.5f * std::sin((u * 10.0f + fWarp) * 6.2831853f);
    const float fGrain = TiledNoise(u * 32.0f, v * 8.0f, 32, 8, 5);
    return std::clamp(0.65f * fRidges * fRidges + 0.35f * fGrain, 0.0f, 1.0f);
}

bool WriteBark(const fs::path& colour, const fs::path& normal, float fRed, float fGreen, float fBlue)
{
    const int nSize = 256;
    std::vector<float> heights(static_cast<size_t>(nSize * nSize));
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x)
            heights[static_cast<size_t>(y * nSize + x)] = BarkHeight(x, y, nSize);
    auto height = [&](int x, int y) {
        return heights[static_cast<size_t>(((y + nSize) % nSize) * nSize + (x + nSize) % nSize)];
    };
    std::vector<Rgba> colours(heights.size());
    std::vector<Rgba> normals(heights.size());
    for (int y = 0; y < nSize; ++y)
    {
        for (int x = 0; x < nSize; ++x)
        {
            const float h = height(x, y);
            const float fShade = 0.45f + 0.55f * h;
            colours[static_cast<size_t>(y * nSize + x)] = {ToByte(fRed * fShade), ToByte(fGreen * fShade),
                                                          ToByte(fBlue * fShade), 255};
            const float dx = (height(x + 1, y) - height(x - 1, y)) * 4.0f;
            const float dy = (height(x, y + 1) - height(x, y - 1)) * 4.0f;
            const float fLength = std::sqrt(dx * dx + dy * dy + 1.0f);
            normals[static_cast<size_t>(y * nSize + x)] = {ToByte(0.5f - 0.5f * dx / fLength),
                                                          ToByte(0.5f - 0.5f * dy / fLength),
                                                          ToByte(0.5f + 0.5f / fLength), 255};
        }
    }
    return WriteTga(colour, nSize, nSize, colours) && WriteTga(normal, nSize, nSize, normals);
}

// A broad leaf on a transparent card: an almond outline from the stem at
// the bottom to the tip at the top, a midrib and side veins.
bool WriteLeaf(const fs::path& path)
{
    const int nSize = 128;
    std::vector<Rgba> pixels(static_cast<size_t>(nSize * nSize));
    for (int y = 0; y < nSize; ++y)
    {
        for (int x = 0; x < nSize; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) / nSize * 2.0f - 1.0f; // -1 .. 1 across
            const float v = (static_cast<float>(y) + 0.5f) / nSize;               // 0 stem .. 1 tip
            const float fHalfWidth = 0.85f * std::pow(std::sin(3.14159265f * std::clamp((v - 0.08f) / 0.9f, 0.0f, 1.0f)), 0.8f);
            const bool bStem = v < 0.1f && std::fabs(u) < 0.04f;
            const float fEdge = fHalfWidth - std::fabs(u);
            Rgba& pixel = pixels[static_cast<size_t>(y * nSize + x)];
            if (fEdge <= 0.0f && !bStem)
            {
                pixel = {40, 80, 30, 0};
                continue;
            }
            const float fVein =
                std::fabs(u) < 0.03f ? 1.0f
                                     : std::max(0.0f, 1.0f - std::fabs(std::fmod(v * 9.0f - std::fabs(u) * 3.0f + 10.0f, 1.0f) - 0.5f) * 25.0f);
            const float fShade = 0.75f + 0.25f * TiledNoise(u * 6.0f + 6.0f, v * 6.0f, 13, 7, 9);
            pixel = {ToByte((0.22f + 0.25f * fVein) * fShade), ToByte((0.45f + 0.2f * fVein) * fShade),
                     ToByte((0.12f + 0.1f * fVein) * fShade), bStem ? uint8_t(255) : ToByte(std::min(1.0f, fEdge * 40.0f))};
        }
    }
    return WriteTga(path, nSize, nSize, pixels);
}

// Needles across a frond strip: short dark-green strokes leaning towards
// the tip on both sides of a twig along the middle.
bool WriteNeedles(const fs::path& path)
{
    const int nWidth = 64;
    const int nHeight = 128;
    std::vector<Rgba> pixels(static_cast<size_t>(nWidth * nHeight));
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) / nWidth * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / nHeight;
            const float fAcross = std::fabs(u);
            // Needles leave the twig every 1/40 of its length, slanted forward.
            const float fPhase = std::fmod(v * 40.0f - fAcross * 6.0f + 100.0f, 1.0f);
            const bool bNeedle = fAcross < 0.95f * (1.0f - 0.5f * v) && std::fabs(fPhase - 0.5f) < 0.3f;
            const bool bTwig = fAcross < 0.06f;
            Rgba& pixel = pixels[static_cast<size_t>(y * nWidth + x)];
            if (bTwig)
                pixel = {70, 52, 30, 255};
            else if (bNeedle)
            {
                const float fShade = 0.7f + 0.3f * Hash(x, y / 3, 21);
                pixel = {ToByte(0.10f * fShade), ToByte(0.32f * fShade), ToByte(0.14f * fShade), 255};
            }
            else
                pixel = {20, 60, 25, 0};
        }
    }
    return WriteTga(path, nWidth, nHeight, pixels);
}

// --- the model --------------------------------------------------------------------------------

GeneratorSetup g_setup;

// The tree-wide settings both samples share: three levels of detail,
// geometry embedded in the file.
void SetTreeSettings(CTreeModel& model)
{
    CGenerator* pTree = model.GetTreeGenerator();
    g_setup.SetBool(pTree, "Level of Detail:Enabled", true);
    g_setup.SetInt(pTree, "Level of Detail:Count", 3);
    g_setup.SetBool(pTree, "File:Embed geometry", true);
    pTree->UpdateProperties();
}

// The spine settings of a woody level: length and radius (each tapering
// along the parent when asked; a branch's radius is relative to its
// parent's), the tilt away from the parent (x 180 degrees), a fixed mesh
// resolution, and the bark on branches and caps.
void SetWood(CGenerator* pGenerator, float fLength, float fRadius, float fStartAngle, int nRadial, int nLength,
             int nBark, const ZelBezierSpline* pAlongParent)
{
    g_setup.SetValue(pGenerator, "Spine:Length", fLength, fLength * 0.1f, pAlongParent);
    g_setup.SetValue(pGenerator, "Branch:Radius", fRadius, 0.0f, pAlongParent);
    g_setup.SetValue(pGenerator, "Spine:Start angle", fStartAngle, 0.03f);
    g_setup.SetInt(pGenerator, "Segments:Style", 3);
    g_setup.SetValue(pGenerator, "Segments:Radial", static_cast<float>(nRadial));
    g_setup.SetValue(pGenerator, "Segments:Length", static_cast<float>(nLength));
    g_setup.SetInt(pGenerator, "Materials:Branch:0:Material", nBark);
    g_setup.SetInt(pGenerator, "Materials:Cap:0:Material", nBark);
}

void RunWindWizard(CTreeModel& model, int nPlantKind)
{
    FixedWindAnswers answers(nPlantKind);
    WindWizardPrompt::Install(&answers);
    model.GetFan()->RunWindWizard();
    WindWizardPrompt::Install(nullptr);
}

// The bark ("<name>_bark.tga" with its "_Normal" map, a material with its
// normal layer) and the foliage texture ("<name>_<foliage>.tga", a material
// without) drawn into the folder; the tree settings; the trunk with its
// flares and cap. Ids -1 when something was not made.
struct TreeStart
{
    int nBark = -1;
    int nFoliage = -1;
    CGenerator* pTrunk = nullptr;
};

struct TrunkShape
{
    int nSeed;
    float fLength, fRadius;
    int nRadial, nLength;
    float fFlares;
};

struct Colour
{
    float r, g, b;
};

TreeStart StartTree(CTreeModel& model, const fs::path& folder, const std::string& strName, const Colour& barkColour,
                    const char* pFoliage, bool (*drawFoliage)(const fs::path&), const TrunkShape& trunk)
{
    TreeStart start;
    const fs::path bark = folder / (strName + "_bark.tga");
    const fs::path foliage = folder / (strName + "_" + pFoliage + ".tga");
    if (!WriteBark(bark, folder / (strName + "_bark_Normal.tga"), barkColour.r, barkColour.g, barkColour.b) ||
        !drawFoliage(foliage))
        return start;
    start.nBark = model.GetAssets().AddMaterialFromTexture(bark.generic_string(), -1, true);
    start.nFoliage = model.GetAssets().AddMaterialFromTexture(foliage.generic_string(), -1, false);
    if (start.nBark < 0 || start.nFoliage < 0)
        return start;
    SetTreeSettings(model);
    start.pTrunk = g_setup.AddGenerator(model, model.GetTreeGenerator(), CTreeModel::kTemplateSpine, "Trunk", trunk.nSeed,
                                1.0f, 0.0f, 1.0f);
    SetWood(start.pTrunk, trunk.fLength, trunk.fRadius, 0.0f, trunk.nRadial, trunk.nLength, start.nBark, nullptr);
    g_setup.SetValue(start.pTrunk, "Branch:Flares:Number", trunk.fFlares);
    g_setup.SetBool(start.pTrunk, "Geometry Types:Cap", true);
    start.pTrunk->UpdateProperties();
    return start;
}

bool BuildBroadleaf(CTreeModel& model, const fs::path& folder)
{
    const TreeStart start =
        StartTree(model, folder, "broadleaf", {0.45f, 0.36f, 0.28f}, "leaf", WriteLeaf, {11, 30.0f, 1.1f, 16, 24, 5.0f});
    if (start.pTrunk == nullptr)
        return false;

    const ZelBezierSpline shorterUp = GeneratorSetup::Line(1.0f, 0.45f);
    CGenerator* pBranches =
        g_setup.AddGenerator(model, start.pTrunk, CTreeModel::kTemplateSpine, "Branches", 23, 12.0f, 0.35f, 0.95f);
    SetWood(pBranches, 14.0f, 0.5f, 0.3f, 10, 16, start.nBark, &shorterUp);
    g_setup.SetBool(pBranches, "Branch:Welding:Enabled", true);
    pBranches->UpdateProperties();

    CGenerator* pTwigs = g_setup.AddGenerator(model, pBranches, CTreeModel::kTemplateSpine, "Twigs", 37, 8.0f, 0.2f, 1.0f);
    SetWood(pTwigs, 5.0f, 0.45f, 0.3f, 8, 10, start.nBark, &shorterUp);
    g_setup.SetBool(pTwigs, "Branch:Welding:Enabled", true);
    pTwigs->UpdateProperties();

    CGenerator* pLeaves = g_setup.AddGenerator(model, pTwigs, CTreeModel::kTemplateLeaf, "Leaves", 41, 14.0f, 0.1f, 1.0f);
    g_setup.SetInt(pLeaves, "Leaves:Type:0:Material", start.nFoliage);
    pLeaves->UpdateProperties();

    if (g_setup.HasFailed())
        return false;
    RunWindWizard(model, WindWizardAnswers::kShadeTree);
    return !g_setup.HasFailed();
}

bool BuildConifer(CTreeModel& model, const fs::path& folder)
{
    const TreeStart start = StartTree(model, folder, "conifer", {0.42f, 0.30f, 0.24f}, "needles", WriteNeedles,
                                      {5, 45.0f, 0.8f, 14, 30, 3.0f});
    if (start.pTrunk == nullptr)
        return false;

    const ZelBezierSpline shorterUp = GeneratorSetup::Line(1.0f, 0.15f);
    CGenerator* pBranches =
        g_setup.AddGenerator(model, start.pTrunk, CTreeModel::kTemplateSpine, "Branches", 17, 60.0f, 0.15f, 0.98f);
    SetWood(pBranches, 14.0f, 0.35f, 0.58f, 8, 12, start.nBark, &shorterUp);
    g_setup.SetBool(pBranches, "Branch:Welding:Enabled", true);
    g_setup.SetBool(pBranches, "Geometry Types:Frond", true);
    g_setup.SetInt(pBranches, "Materials:Frond:0:Material", start.nFoliage);
    // Two crossed fronds, wide enough to read as a needle spray from afar.
    g_setup.SetValue(pBranches, "Frond:Shape:Width", 5.0f);
    g_setup.SetValue(pBranches, "Frond:Count", 2.0f);
    g_setup.SetBool(pBranches, "Frond:Normals:Two sided", true);
    pBranches->UpdateProperties();

    if (g_setup.HasFailed())
        return false;
    RunWindWizard(model, WindWizardAnswers::kTallPine);
    return !g_setup.HasFailed();
}

using Builder = bool (*)(CTreeModel&, const fs::path&);

bool MakeSample(SampleToolHost& host, const fs::path& folder, const char* pName, Builder build)
{
    const std::unique_ptr<SampleWindow> pWindow = SampleWindow::Make();
    CTreeDocument& document = pWindow->GetDocument();
    host.m_pDocument = &document;
    CTreeModel& model = document.GetTreeModel();
    const fs::path path = folder / (std::string(pName) + ".vpm");
    bool bOk = build(model, folder);
    if (bOk)
    {
        model.GetCompute().InvalidateTree();
        bOk = model.GetCompute().Compute();
        if (!bOk)
            std::fprintf(stderr, "%s: the model did not compute\n", pName);
    }
    if (bOk)
    {
        // The compute's threads take node identifiers in the order they
        // finish: number the nodes again in the generators' (tree) order.
        for (CGenerator* pGenerator : model.GetGenerators())
        {
            for (CNode* pNode : pGenerator->GetNodes())
                pNode->m_guid = host.NewGuid();
        }
    }
    if (bOk)
    {
        // What a tree window does once the compute is in: the batches of the
        // shown level give the statistics the file records, and the view is
        // framed on the tree the first time it is drawn.
        model.GetBatches().RebuildDrawBatches();
        model.GetBatches().RebuildRenderBatches(model.GetLevelOfDetail().GetCurrentLod(), false);
        pWindow->FrameTree();
        bOk = document.Save(path.generic_string(), false).Report(&host);
        if (!bOk)
            std::fprintf(stderr, "%s: the model was not saved\n", pName);
    }
    host.m_pDocument = nullptr;
    if (bOk)
        std::printf("wrote %s\n", path.generic_string().c_str());
    return bOk;
}
} // namespace

int main(int argc, char** argv)
{
    int nThreads = 0;
    const char* pFolder = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            nThreads = std::atoi(argv[++i]);
        else if (pFolder == nullptr && argv[i][0] != '-')
            pFolder = argv[i];
        else
            nThreads = -1;
    }
    if (pFolder == nullptr || nThreads < 0)
    {
        std::fprintf(stderr, "usage: make_sample_trees <folder> [--threads N]\n");
        return 2;
    }
#ifdef _OPENMP
    if (nThreads == 0)
        nThreads = omp_get_num_procs();
#else
    nThreads = 1;
#endif
    std::error_code error;
    const fs::path folder = fs::absolute(pFolder);
    fs::create_directories(folder, error);
    // New generators seed themselves from the clock: a fixed one makes every
    // run alike.
    NewGeneratorSeeds::SetClock([]() -> uint32_t { return 1765000000u; });
    SampleToolHost host(nThreads);
    host.m_modelFolder = folder;
    host.SetMultithreading(true);
    const bool bOk = MakeSample(host, folder, "broadleaf", BuildBroadleaf) &&
                     MakeSample(host, folder, "conifer", BuildConifer);
    return bOk ? 0 : 1;
}
