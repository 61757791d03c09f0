#pragma once

#include "import/SImportLimits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSceneFileReader;
struct SImportedScene;
struct SMeshLod;
struct SSceneNode;

// 0 NotLoaded: no scene content; 1 ImportPending: the file is ready to be
// read; 2 SceneChanged: a scene was read, or a camera, stack or frame was
// set since.
enum PreviewState : int32_t
{
    NotLoaded = 0,
    ImportPending = 1,
    SceneChanged = 2,
};

// One scene file held in memory for mesh loading and for looking through its
// cameras: it reads the file into records (axes turned Z-up, units kept),
// lists the camera nodes and animation stacks, and keeps the current
// animation stack and time that node transforms and cameras are evaluated
// at. It never draws; the camera projection loads GL matrices through its
// renderer.
class CFbxScenePreview
{
public:
    // Copies the file name and checks that the file can be opened
    // (ImportPending); NotLoaded otherwise.
    CFbxScenePreview(const char* pFileName, int nWindowWidth, int nWindowHeight);
    ~CFbxScenePreview();

    CFbxScenePreview(const CFbxScenePreview&) = delete;
    CFbxScenePreview& operator=(const CFbxScenePreview&) = delete;

    // Reads the file (once, from ImportPending) within the import limits.
    // True when it was read; false with the reader's message kept
    // (GetImportError) when it was refused.
    bool LoadFile(const SImportLimits& limits = SImportLimits());
    // Selects the animation stack at that position of the stack names: node
    // animation and camera curves follow it, the play range becomes its time
    // span and the current time its start. False, with nothing changed, for
    // an index outside the names or a name the scene no longer has.
    bool SetCurrentAnimStack(int nIndex);
    // Names the camera the projection looks through; false for a null name.
    bool SetCurrentCamera(const char* pName);
    // Frame at 30 per second, clamped into the play range.
    void SetCurrentFrame(int nFrame);
    // Appends the meshes of a read scene, at the current time, to the level
    // (GatherNodeMeshes from the root); nothing before the scene was read.
    void GatherMeshes(SMeshLod& lod) const;

    // The projection of the current camera: loads the GL matrices (through
    // the camera projection renderer) and, for a perspective camera, writes
    // the vertical field of view, aspect, near and far planes.
    void GetCameraParameters(float& fFieldOfView, float& fAspect, float& fNear, float& fFar);
    // The current perspective camera's aspect ratio; -1.0 for an orthographic
    // camera or without one. Loads nothing.
    float GetCameraAspectRatio();

    // Camera nodes, depth first from the root, parents before children.
    int GetCameraNodeCount() const { return static_cast<int>(m_vCameraNodes.size()); }
    // The name of camera node i; empty outside the list.
    std::string GetCameraNodeName(int nIndex) const;
    const std::vector<int>& GetCameraNodes() const { return m_vCameraNodes; }
    int GetAnimStackCount() const { return static_cast<int>(m_vAnimStackNames.size()); }
    const std::vector<std::string>& GetAnimStackNames() const { return m_vAnimStackNames; }

    PreviewState GetState() const { return m_eState; }
    const std::string& GetFileName() const { return m_strFileName; }
    // The reader's message of the last refused open or read.
    const std::string& GetImportError() const { return m_strImportError; }
    // What the reader worked round or dropped while reading the file.
    const std::vector<std::string>& GetImportWarnings() const { return m_vImportWarnings; }
    int64_t GetCurrentTime() const { return m_llCurrentTime; }
    int64_t GetPlayStart() const { return m_llPlayStart; }
    int64_t GetPlayStop() const { return m_llPlayStop; }
    // The stack whose curves drive camera settings; -1 until one is selected.
    int GetCurrentAnimLayer() const { return m_nCurrentLayer; }
    // The scene records; null only when they could not be made.
    const SImportedScene* GetScene() const { return m_pScene.get(); }
    SImportedScene* GetScene() { return m_pScene.get(); }

private:
    std::string m_strFileName;
    PreviewState m_eState = NotLoaded;
    std::unique_ptr<SImportedScene> m_pScene;
    // From construction until LoadFile has run.
    std::unique_ptr<CSceneFileReader> m_pImporter;
    int m_nCurrentLayer = -1;
    std::vector<std::string> m_vAnimStackNames;
    std::vector<int> m_vCameraNodes;
    int64_t m_llPlayStart = 0;
    int64_t m_llPlayStop = 0;
    int64_t m_llCurrentTime = 0;
    // The union of the scene's vertex-cache ranges (empty: none).
    int64_t m_llCacheStart;
    int64_t m_llCacheStop;
    int m_nWindowWidth;
    int m_nWindowHeight;
    std::string m_strImportError;
    std::vector<std::string> m_vImportWarnings;
};

// Every node whose attribute is a camera, depth first from the root (the root
// itself first when it is one), children in order.
void CollectCameraNodes(const SImportedScene& scene, std::vector<int>& vNodes);

// Prints "Failed to load texture file: %s\n" to standard output for each
// texture file name whose last three characters read "TGA" in any case.
void ReportTgaTextures(const SImportedScene& scene);
