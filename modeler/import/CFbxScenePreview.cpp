/*
 * Loads one scene file into records and keeps the stack, time and camera it is looked at with. The
 * constructor opens the file through the importer; LoadFile reads it, turns the records Z-up and
 * lists stacks and cameras. Selecting a stack then sets the play range that SetCurrentFrame clamps
 * into. The camera queries pack scene, time, stack and window size into a view and leave the
 * calculation to the projection functions.
 */
#include "import/CFbxScenePreview.h"

#include "import/CSceneFileReader.h"
#include "import/SImportedScene.h"
#include "import/SceneAxisConversion.h"
#include "import/SceneCameraProjection.h"
#include "import/SceneTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>

namespace
{
// Both tests are negated so that NaN fails the first one and gives kMinusInfinite. The bounds of
// 9.0e18 lie just inside the int64_t range (about 9.22e18), so llround never gets a value it can't
// return.
int64_t SecondsToTicks(double dSeconds)
{
    const double dTicks = dSeconds * static_cast<double>(SceneTime::kTicksPerSecond);
    if (!(dTicks > -9.0e18))
        return SceneTime::kMinusInfinite;
    if (!(dTicks < 9.0e18))
        return SceneTime::kInfinite;
    return std::llround(dTicks);
}
} // namespace

// The cache range starts inverted, start at kInfinite and stop at kMinusInfinite, so an empty
// range never widens the play range in SetCurrentAnimStack.
CFbxScenePreview::CFbxScenePreview(const char* pFileName, int nWindowWidth, int nWindowHeight)
    : m_strFileName(pFileName != nullptr ? pFileName : ""),
      m_llCacheStart(SceneTime::kInfinite),
      m_llCacheStop(SceneTime::kMinusInfinite),
      m_nWindowWidth(nWindowWidth),
      m_nWindowHeight(nWindowHeight)
{
    m_pImporter.reset(new (std::nothrow) CSceneFileReader);
    if (!m_pImporter)
        return;
    m_pScene.reset(new (std::nothrow) SImportedScene);
    if (!m_pScene)
    {
        std::printf("Error: Unable to create FBX scene!\n");
        std::fflush(stdout);
        m_pImporter.reset();
        return;
    }
    if (m_pImporter->Initialize(m_strFileName))
        m_eState = ImportPending;
    else
        m_strImportError = m_pImporter->GetError();
}

CFbxScenePreview::~CFbxScenePreview() = default;

bool CFbxScenePreview::LoadFile(const SImportLimits& limits)
{
    // Setting a camera or a frame also moves the state away from ImportPending, so LoadFile has to
    // run before either of them.
    if (m_eState != ImportPending || !m_pImporter || !m_pScene)
        return false;
    const bool bRead = m_pImporter->Import(*m_pScene, limits);
    // Fetched before the result is checked, so a refused file keeps its warnings too; the importer
    // is gone afterwards on both paths.
    m_vImportWarnings = m_pImporter->GetWarnings();
    if (!bRead)
    {
        m_strImportError = m_pImporter->GetError();
        m_eState = NotLoaded;
        m_pImporter.reset();
        return false;
    }
    m_eState = SceneChanged;
    ConvertSceneToZUp(*m_pScene);
    m_vAnimStackNames.clear();
    for (const SSceneStack& stack : m_pScene->Stacks)
        m_vAnimStackNames.push_back(stack.Name);
    CollectCameraNodes(*m_pScene, m_vCameraNodes);
    ReportTgaTextures(*m_pScene);
    m_pImporter.reset();
    return true;
}

bool CFbxScenePreview::SetCurrentAnimStack(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vAnimStackNames.size() || !m_pScene)
        return false;
    const std::string& strName = m_vAnimStackNames[static_cast<size_t>(nIndex)];
    int nStack = -1;
    // The index picks a name and the name picks the stack, the first match winning: with stacks
    // named "A", "B", "A", index 2 selects stack 0.
    for (size_t i = 0; i < m_pScene->Stacks.size() && nStack < 0; ++i)
    {
        if (m_pScene->Stacks[i].Name == strName)
            nStack = static_cast<int>(i);
    }
    if (nStack < 0)
        return false;
    const SSceneStack& stack = m_pScene->Stacks[static_cast<size_t>(nStack)];
    m_nCurrentLayer = nStack;
    m_pScene->CurrentStack = nStack;
    m_llPlayStart = SecondsToTicks(stack.Start);
    m_llPlayStop = SecondsToTicks(stack.Stop);
    // The play range only grows here: a stack from 10 to 20 with a cache range from 5 to 15 plays
    // from 5 to 20.
    if (m_llCacheStart < m_llPlayStart)
        m_llPlayStart = m_llCacheStart;
    if (m_llCacheStop > m_llPlayStop)
        m_llPlayStop = m_llCacheStop;
    m_llCurrentTime = m_llPlayStart;
    m_eState = SceneChanged;
    return true;
}

bool CFbxScenePreview::SetCurrentCamera(const char* pName)
{
    if (pName == nullptr)
        return false;
    // The name is stored without checking that the scene has such a camera.
    if (m_pScene)
        m_pScene->DefaultCamera = pName;
    m_eState = SceneChanged;
    return true;
}

void CFbxScenePreview::SetCurrentFrame(int nFrame)
{
    // Widened before multiplying, so a large frame number can't overflow int. Until a stack is
    // selected the play range is 0 to 0, and each frame ends up at time 0.
    m_llCurrentTime = static_cast<int64_t>(nFrame) * SceneTime::kTicksPerFrame;
    if (m_llCurrentTime < m_llPlayStart)
        m_llCurrentTime = m_llPlayStart;
    else if (m_llCurrentTime > m_llPlayStop)
        m_llCurrentTime = m_llPlayStop;
    m_eState = SceneChanged;
}

void CFbxScenePreview::GetCameraParameters(float& fFieldOfView, float& fAspect, float& fNear, float& fFar)
{
    // Without a scene the four outputs keep the values the caller put in them.
    if (!m_pScene)
        return;
    SSceneCameraView view;
    view.m_pScene = m_pScene.get();
    view.m_llTime = m_llCurrentTime;
    view.m_nLayer = m_nCurrentLayer;
    view.m_pCameraNodes = &m_vCameraNodes;
    view.m_nWindowWidth = m_nWindowWidth;
    view.m_nWindowHeight = m_nWindowHeight;
    ApplyCameraProjection(view, fFieldOfView, fAspect, fNear, fFar);
}

float CFbxScenePreview::GetCameraAspectRatio()
{
    if (!m_pScene)
        return -1.0f;
    SSceneCameraView view;
    view.m_pScene = m_pScene.get();
    view.m_llTime = m_llCurrentTime;
    view.m_nLayer = m_nCurrentLayer;
    view.m_pCameraNodes = &m_vCameraNodes;
    view.m_nWindowWidth = m_nWindowWidth;
    view.m_nWindowHeight = m_nWindowHeight;
    return ComputeCameraAspectRatio(view);
}

std::string CFbxScenePreview::GetCameraNodeName(int nIndex) const
{
    if (!m_pScene || nIndex < 0 || static_cast<size_t>(nIndex) >= m_vCameraNodes.size())
        return std::string();
    const int nNode = m_vCameraNodes[static_cast<size_t>(nIndex)];
    if (nNode < 0 || static_cast<size_t>(nNode) >= m_pScene->Nodes.size())
        return std::string();
    return m_pScene->Nodes[static_cast<size_t>(nNode)].Name;
}

void CollectCameraNodes(const SImportedScene& scene, std::vector<int>& vNodes)
{
    vNodes.clear();
    if (scene.Nodes.empty())
        return;
    // Depth first with an explicit stack; each node is visited once even if
    // the records name it twice.
    std::vector<char> visited(scene.Nodes.size(), 0);
    std::vector<int> pending{0};
    while (!pending.empty())
    {
        const int nNode = pending.back();
        pending.pop_back();
        // Child indices come from the file's records, so out-of-range ones are skipped; the
        // visited mark also ends the walk if nodes form a loop.
        if (nNode < 0 || static_cast<size_t>(nNode) >= scene.Nodes.size() || visited[static_cast<size_t>(nNode)])
            continue;
        visited[static_cast<size_t>(nNode)] = 1;
        const SSceneNode& node = scene.Nodes[static_cast<size_t>(nNode)];
        if (node.Attribute == SceneAttribute::Camera)
            vNodes.push_back(nNode);
        // Pushed in reverse because the last entry is popped first: for children 1 and 2, 2 is
        // pushed before 1, so 1 and everything below it is visited before 2.
        for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
            pending.push_back(*it);
    }
}

void ReportTgaTextures(const SImportedScene& scene)
{
    for (const std::string& strFile : scene.TextureFiles)
    {
        // For a shorter name, size() - 3 would wrap around and substr would throw.
        if (strFile.size() < 3)
            continue;
        std::string strEnd = strFile.substr(strFile.size() - 3);
        // The cast to unsigned char matters for non-ASCII names, as toupper is undefined for
        // negative values other than EOF.
        for (char& c : strEnd)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (strEnd == "TGA")
            std::printf("Failed to load texture file: %s\n", strFile.c_str());
    }
    std::fflush(stdout);
}
