#pragma once

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelVector3.h"

#include <cstdint>
#include <string>
#include <vector>

// The tree window's depth-shadow and screenshot rules that need no GL: the
// shadow-map sizes a driver can take, the ground patch under a sequence, the
// shadow camera's extent, the shot's size and anti-aliasing jitter, what each
// image type forces, and the names the exports and the store process use.
namespace TreeWindowShotRules
{
// --- depth shadows -------------------------------------------------------------------------------

struct ResolutionOption
{
    std::string m_strText;
    int m_nValue = 0;
};
// With framebuffer objects the sizes 64, 128, ... strictly below the
// driver's largest renderbuffer; without them (or a maximum of 64 or less)
// the single "Insufficient hardware" of value 0.
std::vector<ResolutionOption> ShadowResolutionOptions(bool bFramebufferObjects, int nMaxRenderbufferSize);
// Only an offered size above 0 may reach GL.
bool IsOfferedResolution(const std::vector<ResolutionOption>& options, int nResolution);

// The ground patch after a shadow pass over the scene bounds: the scene's
// box, except while a sequence renders, when it only grows by valid boxes so
// that every frame of the sequence lies on it.
ZelBox GroundBoundsAfterPass(const ZelBox& ground, const ZelBox& scene, bool bSequenceRendering);
// Half the side of the shadow camera's square: the largest side of the box
// times 0.75 (flat boxes are sized by their largest side).
float ShadowCameraHalfExtent(const ZelBox& scene);

// The camera of the shadow pass: turned as the light, placed half the
// camera's side plus 1 behind the scene box's centre along the light
// direction, looking through a square orthographic box from 1 to 10 half
// sides deep.
struct ShadowCamera
{
    ZelMatrix4 m_projection;
    // The inverse of the camera's placement, as the pass draws with it.
    ZelMatrix4 m_view;
    // What the preview shaders sample the map with: the projection times the
    // orthonormalized view.
    ZelMatrix4 m_viewProjection;
};
// light: the light's matrix (its translation is replaced).
ShadowCamera ShadowCameraFor(const ZelBox& scene, const ZelVector3& vLightDirection, const ZelMatrix4& light);

// --- screenshots -----------------------------------------------------------------------------------

// The written width: raised until a row of 3 (4 with alpha) bytes a pixel
// is a multiple of 4 bytes long.
int ShotWidth(int nWidth, bool bAlpha);
// Antialiasing takes 16 samples, else 1.
int ShotSamples(bool bAntialiasing);

struct Jitter
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};
// The sample offsets in pixels: (0, 0), then n/5 on a ring of 0.25, n/3 on
// a ring of 0.66667 (turned half a step) and the rest on a ring of 1.
std::vector<Jitter> JitterOffsets(int nSamples);
// The accumulation weight of sample i of n: 1/n, the first taking what the
// others leave so that the weights add up to exactly 1.
float SampleWeight(int nSample, int nSamples);

// What a shot type (0 plain, 1-4 the material passes) forces.
struct ShotOptions
{
    bool m_bAlpha = false;
    bool m_bStreak = false;
    bool m_bGround = false;
    // -1 leaves the render mode as it is.
    int m_nRenderMode = -1;
    // The clear colour, when not the dialog's.
    bool m_bOwnBackground = false;
    uint8_t m_auiBackground[3] = {0, 0, 0};
    bool m_bSpecularOutput = false;
    bool m_bTransmissionOutput = false;
};
// bAlpha, bStreak, bGround: the dialog's choices; the ground shows only
// without alpha and streak.
ShotOptions OptionsForShot(int nType, bool bAlpha, bool bStreak, bool bGround);

// What one shot is rendered with, from the export dialog's choices.
struct ShotRequest
{
    int m_nWidth = 1;
    int m_nHeight = 1;
    bool m_bAntialiasing = false;
    bool m_bAlpha = false;
    bool m_bStreak = false;
    bool m_bGround = false;
    uint8_t m_auiBackground[3] = {0, 0, 0};
    // 0 plain, 1-4 the material passes.
    int m_nType = 0;
    // A shot saved beside a stored tree, and whether the store process runs.
    bool m_bStore = false;
    bool m_bStoreProcessRunning = false;
    bool m_bSequenceRendering = false;
    // The ground shadow as the frame allows it.
    bool m_bGroundShadowAllowed = false;
};
struct ShotPlan
{
    ShotOptions m_options;
    int m_nWidth = 1;
    int m_nHeight = 1;
    int m_nSamples = 1;
    uint8_t m_auiBackground[3] = {0, 0, 0};
    // The clear colour alone behind the scene (background style 3) in place
    // of the view's background.
    bool m_bPlainBackground = false;
    bool m_bGroundShadowAllowed = false;
};
// A stored tree's shot ignores the dialog: square (1280 in the store
// process, else 512), 16 samples, on white, with the ground.
ShotPlan PlanShot(const ShotRequest& request);

// The text after the last "." of the file name, empty when none.
std::string ExtensionOf(const std::string& strPath);
// Written by the window's Targa writer: the extension is "tga" in any case.
bool IsTgaPath(const std::string& strPath);
// The save dialog's proposal: the document path up to its last "." (all of
// it when none) with ".tga" for a material export, else ".jpg".
std::string ProposedShotPath(const std::string& strDocumentPath, bool bMaterial);
// The file names of the three written material passes from the chosen
// name (".tga" added when it has no extension): base.ext, base_Normal.ext
// and base_Spec.ext.
struct MaterialPaths
{
    std::string m_strColour;
    std::string m_strNormal;
    std::string m_strSpecular;
};
MaterialPaths MaterialExportPaths(const std::string& strBasePath);

// --- store process ------------------------------------------------------------------------------

// The file name after the last "/" or "\".
std::string FileNameOf(const std::string& strPath);
// The folder of a path (up to its last "/" or "\"), empty when none.
std::string FolderOf(const std::string& strPath);
// The name without the folder and the last extension.
std::string BaseNameOf(const std::string& strPath);
// The store process's line in "triangle_counts.txt".
std::string TriangleCountLine(const std::string& strFileName, int64_t nTriangles);
} // namespace TreeWindowShotRules
