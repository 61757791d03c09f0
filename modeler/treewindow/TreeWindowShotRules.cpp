/*
 * Computes the numbers and names that shadow passes and image exports run on, without touching GL
 * or keeping state. The shadow half lists the map sizes, tracks the ground box and builds the
 * light's camera from the scene box. PlanShot is the centre of the screenshot half: it settles the
 * shot type's options first, then derives size, samples, background and ground shadow from them.
 * The path helpers work on text only and accept both kinds of slash.
 */
#include "treewindow/TreeWindowShotRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace TreeWindowShotRules
{
namespace
{
const int kSmallestShadowMap = 64;
const double kTwoPi = 6.283185307179586;

// Spaces nCount points evenly on a circle; dTurn is in steps, not radians, so 0.5 puts the points
// midway between those of an unturned ring. A count of 0 adds nothing and never reaches the
// division.
void AddRing(std::vector<Jitter>& offsets, int nCount, double dRadius, double dTurn)
{
    for (int k = 0; k < nCount; ++k)
    {
        const double dAngle = (k + dTurn) * kTwoPi / nCount;
        offsets.push_back({static_cast<float>(std::cos(dAngle) * dRadius), static_cast<float>(std::sin(dAngle) * dRadius)});
    }
}

size_t LastSeparator(const std::string& strPath)
{
    return strPath.find_last_of("/\\");
}
} // namespace

// The maximum itself is left out: 4096 gives 64 to 2048. The list is never empty, so a chooser has
// an entry to show even when no size fits.
std::vector<ResolutionOption> ShadowResolutionOptions(bool bFramebufferObjects, int nMaxRenderbufferSize)
{
    std::vector<ResolutionOption> options;
    if (bFramebufferObjects)
    {
        // Doubling in 64 bits: a driver answering INT_MAX must not overflow.
        for (int64_t nSize = kSmallestShadowMap; nSize < nMaxRenderbufferSize; nSize *= 2)
            options.push_back({std::to_string(nSize), static_cast<int>(nSize)});
    }
    if (options.empty())
        options.push_back({"Insufficient hardware", 0});
    return options;
}

// The test against 0 matters because the "Insufficient hardware" entry is in the list with value 0
// and would otherwise match.
bool IsOfferedResolution(const std::vector<ResolutionOption>& options, int nResolution)
{
    return nResolution > 0 && std::any_of(options.begin(), options.end(), [nResolution](const ResolutionOption& option) {
               return option.m_nValue == nResolution;
           });
}

ZelBox GroundBoundsAfterPass(const ZelBox& ground, const ZelBox& scene, bool bSequenceRendering)
{
    if (!bSequenceRendering)
        return scene;
    // An empty frame in a sequence must not disturb the patch gathered so far.
    if (!scene.IsValid())
        return ground;
    ZelBox grown = ground;
    grown.Union(scene);
    return grown;
}

// The factor 1.5 leaves a margin around the box: sides of 10, 4 and 2 give 10 * 0.5 * 1.5 = 7.5.
float ShadowCameraHalfExtent(const ZelBox& scene)
{
    const ZelVector3 vSide = scene.m_vMax - scene.m_vMin;
    const float fExtent = std::max({std::fabs(vSide.x), std::fabs(vSide.y), std::fabs(vSide.z)});
    return fExtent * 0.5f * 1.5f;
}

ShadowCamera ShadowCameraFor(const ZelBox& scene, const ZelVector3& vLightDirection, const ZelMatrix4& light)
{
    const float fHalf = ShadowCameraHalfExtent(scene);
    const ZelVector3 vCentre = (scene.m_vMin + scene.m_vMax) * 0.5f;
    // With a half extent of 7.5 the camera stands 8.5 from the centre, which puts the near plane
    // at 1 exactly 7.5 in front of the centre and the far plane at 75.
    const ZelVector3 vCamera = vCentre - vLightDirection * (fHalf + 1.0f);
    ZelMatrix4 camera = light;
    // Elements 12 to 14 hold the translation; the light's rotation stays in the others.
    camera[12] = vCamera.x;
    camera[13] = vCamera.y;
    camera[14] = vCamera.z;

    ShadowCamera result;
    result.m_view = camera;
    result.m_view.Invert();
    // An orthographic box from -h to h across and 1 to 10 h deep.
    const float fNear = 1.0f;
    const float fFar = 10.0f * fHalf;
    ZelMatrix4& p = result.m_projection;
    p.SetIdentity();
    p[0] = 1.0f / fHalf;
    p[5] = 1.0f / fHalf;
    // These two terms map the near distance to -1 and the far distance to 1 in clip space, looking
    // down negative z.
    p[10] = -2.0f / (fFar - fNear);
    p[14] = -(fFar + fNear) / (fFar - fNear);

    // Works on a copy, so m_view keeps the plain inverse while the sampling matrix gets the
    // orthonormalized one. Multiply writes its product into its first argument.
    ZelMatrix4 view = result.m_view;
    view.Orthonormalize();
    p.Multiply(result.m_viewProjection, view);
    return result;
}

ShotPlan PlanShot(const ShotRequest& request)
{
    ShotPlan plan;
    if (request.m_bStore)
    {
        plan.m_options.m_bGround = true;
        // Both sizes already give rows that are a multiple of 4 bytes at 3 bytes a pixel, so
        // ShotWidth is not needed here.
        plan.m_nWidth = plan.m_nHeight = request.m_bStoreProcessRunning ? 1280 : 512;
        plan.m_nSamples = 16;
        for (uint8_t& uiChannel : plan.m_auiBackground)
            uiChannel = 255;
    }
    else
    {
        // Must come before the width: the shot type can force alpha on or off, and ShotWidth needs
        // the final choice rather than the dialog's.
        plan.m_options = OptionsForShot(request.m_nType, request.m_bAlpha, request.m_bStreak, request.m_bGround);
        plan.m_nWidth = ShotWidth(request.m_nWidth, plan.m_options.m_bAlpha);
        plan.m_nHeight = std::max(request.m_nHeight, 1);
        plan.m_nSamples = ShotSamples(request.m_bAntialiasing);
        const uint8_t* pBackground =
            plan.m_options.m_bOwnBackground ? plan.m_options.m_auiBackground : request.m_auiBackground;
        std::copy(pBackground, pBackground + 3, plan.m_auiBackground);
    }
    const ShotOptions& shot = plan.m_options;
    // A store shot never gets the plain background, since its options leave alpha off. While a
    // sequence renders, only alpha shots get it.
    plan.m_bPlainBackground =
        (!request.m_bStore && !request.m_bSequenceRendering) || (request.m_bSequenceRendering && shot.m_bAlpha);
    // With alpha only a store shot could keep the ground shadow; without alpha the shadow also
    // needs the ground it falls on.
    plan.m_bGroundShadowAllowed = shot.m_bAlpha ? (request.m_bStore && request.m_bGroundShadowAllowed)
                                                : (request.m_bGroundShadowAllowed && shot.m_bGround);
    return plan;
}

// A width of 101 without alpha becomes 104, as 303, 306 and 309 bytes are not multiples of 4 but
// 312 is. With alpha every width fits at once. Widths below 1 count as 1.
int ShotWidth(int nWidth, bool bAlpha)
{
    const int nBytes = bAlpha ? 4 : 3;
    int nRounded = std::max(nWidth, 1);
    while ((nRounded * nBytes) % 4 != 0)
        ++nRounded;
    return nRounded;
}

int ShotSamples(bool bAntialiasing)
{
    return bAntialiasing ? 16 : 1;
}

// For 16 samples this gives 1 centre, 3 inner, 5 middle and 7 outer offsets. For 1 sample all
// three rings are empty and only the centre remains.
std::vector<Jitter> JitterOffsets(int nSamples)
{
    std::vector<Jitter> offsets;
    offsets.reserve(static_cast<size_t>(std::max(nSamples, 1)));
    offsets.push_back({0.0f, 0.0f});
    const int nInner = nSamples / 5;
    const int nMiddle = nSamples / 3;
    const int nOuter = nSamples - 1 - nInner - nMiddle;
    AddRing(offsets, nInner, 0.25, 0.0);
    AddRing(offsets, nMiddle, 0.66667, 0.5);
    if (nOuter > 0)
        AddRing(offsets, nOuter, 1.0, 0.0);
    return offsets;
}

float SampleWeight(int nSample, int nSamples)
{
    const float fCount = static_cast<float>(std::max(nSamples, 1));
    if (nSample == 0)
        return 1.0f - (fCount - 1.0f) / fCount;
    return 1.0f / fCount;
}

// The dialog's choices are set first and then overridden by type, so types outside 1 to 4 keep
// them. Types 1 and 2 force the streak on, 3 and 4 force it off, and all four hide the ground.
ShotOptions OptionsForShot(int nType, bool bAlpha, bool bStreak, bool bGround)
{
    ShotOptions options;
    options.m_bAlpha = bAlpha;
    options.m_bStreak = bStreak;
    options.m_bGround = bGround && !bAlpha && !bStreak;
    const int kNormalMap = 7;
    const int kUnlit = 8;
    switch (nType)
    {
    case 1:
        options.m_bStreak = true;
        options.m_bAlpha = true;
        options.m_bGround = false;
        break;
    case 2:
        options.m_bStreak = true;
        options.m_bAlpha = false;
        options.m_bGround = false;
        options.m_nRenderMode = kNormalMap;
        options.m_bOwnBackground = true;
        // The usual encoding of a normal pointing straight out of the surface, so empty areas read
        // as flat.
        options.m_auiBackground[0] = 128;
        options.m_auiBackground[1] = 128;
        options.m_auiBackground[2] = 255;
        break;
    case 3:
    case 4:
        options.m_bStreak = false;
        options.m_bAlpha = nType == 4;
        options.m_bGround = false;
        options.m_nRenderMode = kUnlit;
        // The colour is left at its default, so these two passes are cleared to black whatever the
        // dialog says.
        options.m_bOwnBackground = true;
        options.m_bSpecularOutput = nType == 3;
        options.m_bTransmissionOutput = nType == 4;
        break;
    default:
        break;
    }
    return options;
}

std::string ExtensionOf(const std::string& strPath)
{
    const size_t nDot = strPath.find_last_of('.');
    const size_t nSeparator = LastSeparator(strPath);
    // A dot before the last separator belongs to a folder: "trees.v2/oak" has no extension.
    if (nDot == std::string::npos || (nSeparator != std::string::npos && nDot < nSeparator))
        return std::string();
    return strPath.substr(nDot + 1);
}

bool IsTgaPath(const std::string& strPath)
{
    std::string strExtension = ExtensionOf(strPath);
    // The lambda takes unsigned char because toupper is undefined for negative values, which plain
    // char can hold for non-ASCII bytes.
    std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return strExtension == "TGA";
}

std::string ProposedShotPath(const std::string& strDocumentPath, bool bMaterial)
{
    const size_t nDot = strDocumentPath.find_last_of('.');
    const std::string strBase = nDot == std::string::npos ? strDocumentPath : strDocumentPath.substr(0, nDot);
    return strBase + (bMaterial ? ".tga" : ".jpg");
}

// "bark.png" gives "bark.png", "bark_Normal.png" and "bark_Spec.png"; "bark" gives the same three
// names with "tga".
MaterialPaths MaterialExportPaths(const std::string& strBasePath)
{
    std::string strExtension = ExtensionOf(strBasePath);
    std::string strBase = strBasePath;
    if (strExtension.empty())
        strExtension = "tga";
    else
        strBase = strBasePath.substr(0, strBasePath.size() - strExtension.size() - 1);
    return {strBase + "." + strExtension, strBase + "_Normal." + strExtension, strBase + "_Spec." + strExtension};
}

std::string FileNameOf(const std::string& strPath)
{
    const size_t nSeparator = LastSeparator(strPath);
    return nSeparator == std::string::npos ? strPath : strPath.substr(nSeparator + 1);
}

std::string FolderOf(const std::string& strPath)
{
    const size_t nSeparator = LastSeparator(strPath);
    return nSeparator == std::string::npos ? std::string() : strPath.substr(0, nSeparator);
}

// The folder goes first so that a dot in it cannot be taken for the extension's. Only the last
// extension is cut: "a/oak.v2.png" gives "oak.v2".
std::string BaseNameOf(const std::string& strPath)
{
    const std::string strName = FileNameOf(strPath);
    const size_t nDot = strName.find_last_of('.');
    return nDot == std::string::npos ? strName : strName.substr(0, nDot);
}

std::string TriangleCountLine(const std::string& strFileName, int64_t nTriangles)
{
    return strFileName + ": " + std::to_string(nTriangles) + "\n";
}
} // namespace TreeWindowShotRules
