// The tree model's preview shaders: loading the 25 programs, binding them
// for the geometry categories and filling the constant registers the shader
// files read.

#include "model/TreeRenderBatches.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "assets/SColorSetAsset.h"
#include "model/FrameView.h"
#include "model/LightMatrix.h"
#include "model/RenderModeFlags.h"
#include "model/ShaderFailureHandler.h"
#include "model/ShaderFailureMessage.h"
#include "model/ShaderPrefixes.h"
#include "nodes/start/StartNode.h"
#include "shaders/CShader.h"
#include "shaders/ShaderBackend.h"
#include "wind/CFan.h"
#include "wind/WindOption.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Appended straight to the application directory, so the leading "/.." climbs out of it to a
// sibling folder, and the trailing slash lets a bare file name follow.
const char* const kShaderFolder = "/../standard_shaders/";
// The three masks are tested against the draw flags in UploadFrameConstants, which hands the
// results to the programs as 0.0 or 1.0.
const uint32_t kLitBit = 0x8000u;
const uint32_t kAmbientOcclusionBit = 0x4000u;
const uint32_t kNormalViewBit = 0x40000u;
// (lit, ambient occlusion shown, normals shown, specular output) for the
// fragment programs, which cannot read the draw flags.
const int kViewSwitchRegister = 71;
const int kOverdrawMode = 6;
// Units 0-4 the material layers, 5 the shadow map, 6 the wind texture.
const int kPreviewTextureUnits = 7;
// DrawGeometryPreview puts a fallback texture on this unit too, so the shadow map has to be bound
// again before the tree is drawn after a preview.
const int kShadowMapUnit = 5;

// Process-wide: a load succeeded once, a failure was shown, a failure is being shown.
bool s_bShadersLoadedOnce = false;
// Set at the first box and not cleared in this code, so a later failure can no longer ask for the
// program to end.
bool s_bFailureShown = false;
// Guards against re-entry: if showing the box leads to another shader load that fails, the nested
// failure is printed but opens no second box.
bool s_bFailureShowing = false;

ZelVector3 Vector(const float* p)
{
    return ZelVector3(p[0], p[1], p[2]);
}

// The lowest byte becomes the first component and the highest the fourth. For example 0xFF8000FF
// gives 1.0, 0.0, 0.502, 1.0.
void Unpack(uint32_t uiColor, float afOut[4])
{
    afOut[0] = static_cast<float>(uiColor & 0xFFu) / 255.0f;
    afOut[1] = static_cast<float>((uiColor >> 8) & 0xFFu) / 255.0f;
    afOut[2] = static_cast<float>((uiColor >> 16) & 0xFFu) / 255.0f;
    afOut[3] = static_cast<float>((uiColor >> 24) & 0xFFu) / 255.0f;
}
} // namespace

// Does not look at m_bShaderLoadFailed, so it can stay true after a failed load. Callers must
// therefore still cope with a null program, as BindCategoryShader does.
bool TreeRenderBatches::AreShadersInUse() const
{
    return !m_bShadersOff && !m_bShadersDirty &&
           (m_model.GetDrawState().GetDrawFlags() & RenderModeFlags::kShaderBit) != 0;
}

// Stricter than AreShadersInUse: LoadShaders clears the dirty flag even when it fails, so only the
// extra test of m_bShaderLoadFailed tells a usable set from a failed one.
bool TreeRenderBatches::IsShaderPreviewReady() const
{
    return !m_bShadersOff && !m_bShaderLoadFailed && !m_bShadersDirty &&
           (m_model.GetDrawState().GetDrawFlags() & RenderModeFlags::kShaderBit) != 0;
}

void TreeRenderBatches::SetScreenshotAssist(const float afValues[12])
{
    // The twelve floats are three four-component vectors, sent to registers 67 to 69 by the next
    // UploadFrameConstants. The first float also feeds the shader prefixes, so a change of its
    // sign reaches the programs only through a new load.
    std::copy(afValues, afValues + 12, m_afScreenshotAssist);
}

void TreeRenderBatches::SetPreferenceVector(const float afValues[4])
{
    std::copy(afValues, afValues + 4, m_afPreferenceVector);
}

// Must run before the programs are loaded, because the prefixes are state of the shader manager
// that later loads pick up. It builds the full prefixes, tries them on a small check program, and
// falls back to a second pair if that program cannot be made.
void TreeRenderBatches::PrepareShaderPrefixes()
{
    HostServices& host = m_model.GetHostServices();
    ShaderPrefixes::Inputs inputs;
    inputs.m_nShadowSamples = host.GetSampleCount();
    // The inputs hold a pointer to the model's own wind options. Both prefix pairs are built
    // before kRolling is cleared at the end, so both see the options as they were on entry.
    inputs.m_pWindOptions = m_model.GetCompute().GetWindState().m_abOptions;
    inputs.m_bScreenshotAssist = m_afScreenshotAssist[0] > 0.0f;
    inputs.m_bSeasonBlending = m_model.GetCompute().GetTimelineData().m_bSeason;
    m_shaderManager.m_strVertexPrefix = ShaderPrefixes::Vertex(inputs);
    m_shaderManager.m_strFragmentPrefix = ShaderPrefixes::Fragment(inputs);

    // Rolling wind reads its noise in the vertex stage.
    const std::string strFolder = host.GetAppDirectory() + kShaderFolder;
    std::unique_ptr<CShader> pCheck(
        m_shaderManager.GetShader(strFolder + "vs_vtf_check.fx", strFolder + "fs_solid.fx", false));
    // The answer has to be kept before the reset, after which the pointer is null in either case.
    const bool bTextureFetch = pCheck != nullptr;
    // The check's objects die with it, so the programs must not find them cached.
    pCheck.reset();
    m_shaderManager.ClearCache();
    if (bTextureFetch)
        return;
    ZelPrintf(&host, "<warning>Rolling wind effects are not supported on this hardware configuration and have been "
                    "disabled (VTF unavailable).\n");
    m_shaderManager.m_strFragmentPrefix = ShaderPrefixes::FragmentWithoutTextureFetch(inputs);
    m_shaderManager.m_strVertexPrefix = ShaderPrefixes::VertexWithoutTextureFetch(inputs);
    // This changes the model's wind state and not just the current load, so later readers of the
    // options see rolling wind as off until something sets it again.
    m_model.GetCompute().GetWindState().m_abOptions[kRolling] = 0;
}

// Rebuilds the whole preview set in a fixed order: wind options, prefixes, programs, categories.
// There is no early return, so the dirty flag is cleared even after a failure, and a broken set is
// not reloaded until something marks it dirty again.
void TreeRenderBatches::LoadShaders()
{
    HostServices& host = m_model.GetHostServices();
    ShaderBackend* pBackend = m_shaderManager.GetBackend();
    // Errors left over from earlier drawing are discarded first; otherwise TakeError below would
    // pick them up and count the load as failed.
    if (pBackend != nullptr)
        pBackend->DrainErrors();
    // Comes before PrepareShaderPrefixes, which reads the same wind state to build the prefixes.
    if (m_model.GetFan() != nullptr)
        m_model.GetFan()->UpdateWindOptions(m_model.GetCompute().GetWindState(), false);
    if (!m_bShadersOff && !m_shaderManager.IsSupported())
        m_bShadersOff = true;
    m_previewShaders.Clear();

    // With shaders off no load runs and m_bShaderLoadFailed keeps its earlier value. This flag
    // stops that old failure from being reported a second time.
    bool bLoadRan = false;
    if (!m_bShadersOff)
    {
        bLoadRan = true;
        // Prefixes may differ from those of the last load, so objects compiled with the old ones
        // must not be reused.
        m_shaderManager.ClearCache();
        PrepareShaderPrefixes();
        const std::string strFolder = host.GetAppDirectory() + kShaderFolder;
        bool bLoaded = m_previewShaders.Load(m_shaderManager, strFolder);
        std::string strError;
        // A pending OpenGL error fails the load even when every program was reported as loaded.
        if (pBackend != nullptr && pBackend->TakeError(strError))
        {
            ZelPrintf(&host, "<error> OpenGL error [%s] detected during shader load\n", strError.c_str());
            bLoaded = false;
        }
        m_bShaderLoadFailed = !bLoaded;
        s_bShadersLoadedOnce = s_bShadersLoadedOnce || bLoaded;
    }
    if (bLoadRan && m_bShaderLoadFailed)
        ReportShaderLoadFailure();
    if (m_bShadersOff || m_bShaderLoadFailed)
    {
        m_previewShaders.Clear();
        // The failed set's objects went with it.
        m_shaderManager.ClearCache();
    }
    // Runs after a clear as well, so the categories are assigned from the set as it now stands and
    // do not keep programs that are gone.
    m_previewShaders.AssignCategories();
    ResetClientState();
    m_bShadersDirty = false;
    std::string strError;
    // Unlike the check during the load, this one only prints; the load result is already settled.
    if (pBackend != nullptr && pBackend->TakeError(strError))
        ZelPrintf(&host, "<error> OpenGL error [%s] detected after shaders loaded.\n", strError.c_str());
    host.RefreshPropertyBar(false, false);
}

void TreeRenderBatches::ReportShaderLoadFailure()
{
    ShaderBackend* pBackend = m_shaderManager.GetBackend();
    // Without a backend there are no limits to query, so the message is built from default ones.
    const std::string strMessage =
        ShaderFailureMessage::Build(pBackend != nullptr ? pBackend->GetLimits() : ShaderBackend::Limits());
    HostServices& host = m_model.GetHostServices();
    // Printed always; only an interactive session is shown a box, and only a
    // first failure before any successful load may end the program.
    ZelPrintf(&host, "<error>%s\n", strMessage.c_str());
    const bool bBatch = host.IsBatchMode();
    ShaderFailureHandler* pHandler = ShaderFailureHandler::Get();
    if (bBatch || pHandler == nullptr || s_bFailureShowing)
        return;
    // Has to be worked out before s_bFailureShown is set on the next line, or it would be false
    // even for the first failure.
    const bool bMayExit = !s_bFailureShown && !s_bShadersLoadedOnce;
    s_bFailureShown = true;
    s_bFailureShowing = true;
    pHandler->ShowShaderFailure(strMessage, m_shaderManager.GetLastError(), bMayExit);
    s_bFailureShowing = false;
}

// Picking takes precedence over the solid flags. Any other draw needs the category's main program
// to exist, even when the solid one is then chosen: a category with a solid program but no main
// one is drawn with no program. A missing program or a failed Bind also ends in UnbindShader, so
// the previous category's program does not stay active.
void TreeRenderBatches::BindCategoryShader(int nCategory, bool bPick, bool bSolid, bool bSecondSolid)
{
    CShader* pProgram = nullptr;
    if (AreShadersInUse())
    {
        if (bPick)
            pProgram = m_previewShaders.GetCategory(nCategory, PreviewShaders::kSlotPick);
        else if (m_previewShaders.GetCategory(nCategory, PreviewShaders::kSlotMain) != nullptr)
        {
            // Overdraw mode forces the solid program for every non-pick draw, whatever the two
            // flags say.
            const bool bSolidSlot = m_model.GetDrawState().GetRenderMode() == kOverdrawMode || bSolid || bSecondSolid;
            const int nSlot = bSolidSlot ? PreviewShaders::kSlotSolid : PreviewShaders::kSlotMain;
            pProgram = m_previewShaders.GetCategory(nCategory, nSlot);
        }
    }
    if (pProgram == nullptr || !pProgram->Bind(false))
        UnbindShader();
}

// In OpenGL, program 0 means that no program is current.
void TreeRenderBatches::UnbindShader()
{
    if (ShaderBackend* pBackend = m_shaderManager.GetBackend())
        pBackend->UseProgram(0);
}

void TreeRenderBatches::UnbindShaderIfUsed()
{
    if (AreShadersInUse())
        UnbindShader();
}

void TreeRenderBatches::ResetClientState()
{
    if (ShaderBackend* pBackend = m_shaderManager.GetBackend())
        pBackend->ResetClientState();
}

// Fills the registers shared by the draws of one view. The camera position and direction are
// stored before the early return, so they stay current for other users even when no programs are
// loaded.
void TreeRenderBatches::UploadFrameConstants(const FrameView& view)
{
    // The matrices are column-major, so elements 12 to 14 of the inverse modelview are the eye in
    // model space. A modelview that moves the scene by (0, 0, -10) has 10 in element 14 of its
    // inverse, which gives a camera at (0, 0, 10) looking along (0, 0, -1).
    m_vCameraPosition = ZelVector3(static_cast<float>(view.m_adInverseModelview[12]),
                                   static_cast<float>(view.m_adInverseModelview[13]),
                                   static_cast<float>(view.m_adInverseModelview[14]));
    // The camera looks down its own -Z axis.
    m_vCameraDirection = ZelVector3(-static_cast<float>(view.m_adInverseModelview[8]),
                                    -static_cast<float>(view.m_adInverseModelview[9]),
                                    -static_cast<float>(view.m_adInverseModelview[10]));
    // The main branch program stands for the whole set: without it no constants are sent.
    if (m_previewShaders.Get(PreviewShaders::kBranchMain) == nullptr)
        return;

    ZelMatrix4 projection;
    ZelMatrix4 modelview;
    ZelMatrix4 inverse;
    for (int i = 0; i < 16; ++i)
    {
        projection[i] = static_cast<float>(view.m_adProjection[i]);
        modelview[i] = static_cast<float>(view.m_adModelview[i]);
        inverse[i] = static_cast<float>(view.m_adInverseModelview[i]);
    }
    // Set before Multiply, since a perspective projection, unlike the modelview, has a last row
    // other than 0, 0, 0, 1.
    projection.m_bProjective = true;
    ZelMatrix4 combined;
    projection.Multiply(combined, modelview);
    CShaderManager& m = m_shaderManager;
    m.SetConstantMatrix(0, combined);
    m.SetConstant4(4, m_vCameraPosition.x, m_vCameraPosition.y, m_vCameraPosition.z, 1.0f);
    m.SetConstant3(5, m_vCameraDirection.x, m_vCameraDirection.y, m_vCameraDirection.z);
    m.SetConstantBlock(14, inverse.Data());
    m.SetConstantBlock(18, LightMatrix::FromDirection(Vector(view.m_afCameraDirection)).Data());
    // Needs m_vCameraDirection, which was updated at the top of this method.
    UploadLightVector();
    const bool bLit = (m_model.GetDrawState().GetDrawFlags() & kLitBit) != 0;
    const float afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // With lighting off, registers 30 to 33 all carry white in place of the manager's light
    // colors.
    m.SetConstantVec4(30, bLit ? m.m_afAmbient : afWhite);
    m.SetConstantVec4(31, bLit ? m.m_afDiffuse : afWhite);
    m.SetConstantVec4(32, bLit ? m.m_afSpecular : afWhite);
    m.SetConstantVec4(33, bLit ? m.m_afUnscaledDiffuse : afWhite);
    // Register 34 is written by component because UploadLightVector has just set its component 2;
    // writing the whole vector here would erase that.
    m.SetConstantComponent(34, 0, 0.0f);
    const uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags();
    // For example, flags 0x48000 without specular output give (1, 0, 1, 0): lit, no ambient
    // occlusion, normals shown.
    m.SetConstant4(kViewSwitchRegister, bLit ? 1.0f : 0.0f, (uiFlags & kAmbientOcclusionBit) != 0 ? 1.0f : 0.0f,
                   (uiFlags & kNormalViewBit) != 0 ? 1.0f : 0.0f, m_model.GetDrawState().IsSpecularOutput() ? 1.0f : 0.0f);
    if (m_model.IsLodEnabled())
        m.SetConstant4(36, m_model.GetLevelOfDetail().GetLodTransition(), m_model.GetLevelOfDetail().GetLodFraction(),
                       0.0f, 0.0f);
    else
        m.SetConstant4(36, 1.0f, 0.0f, 0.0f, 0.0f);
    m.SetConstantVec4(63, m_afPreferenceVector);
    for (int i = 0; i < 3; ++i)
        m.SetConstantVec4(67 + i, m_afScreenshotAssist + i * 4);
    // Both values stay 0 without a root node, and the scale also stays 0 when the property record
    // is missing.
    float fResolution = 0.0f;
    float fWorldScale = 0.0f;
    if (CStartNode* pRootNode = m_model.GetRootNode())
    {
        fResolution = static_cast<float>(pRootNode->GetLightmapResolution(true));
        if (const NodePropertyRecord* pScale =
                pRootNode->Records().GetPropertyRecord(CStartNode::kLightmapWorldUnitsScale))
            fWorldScale = pScale->GetFloat();
    }
    m.SetConstant4(70, fResolution, fWorldScale, 0.0f, 0.0f);
    // Not while the map itself is drawn: it would be read and written at once.
    if (!m_model.GetDrawState().IsShadowPass() && m_model.GetDrawState().GetShadowTexture() != 0)
        m.BindTexture(m_model.GetDrawState().GetShadowTexture(), kShadowMapUnit);
}

// Chooses what register 29 holds. With a camera looking along (0, 0, -1), specular output sends
// (0, 0, -1, 0), while transmission output alone sends the reverse, (0, 0, 1, -1). Otherwise the
// manager's light direction is used.
void TreeRenderBatches::UploadLightVector()
{
    CShaderManager& m = m_shaderManager;
    const ZelVector3& d = m_vCameraDirection;
    // The specular output wins when both are on, as in the material binding.
    const bool bFromBehind = m_model.GetDrawState().IsTransmissionOutput() && !m_model.GetDrawState().IsSpecularOutput();
    if (m_model.GetDrawState().IsSpecularOutput())
        m.SetConstant4(29, d.x, d.y, d.z, 0.0f);
    else if (bFromBehind)
        m.SetConstant4(29, -d.x, -d.y, -d.z, -1.0f);
    else
        m.SetConstant4(29, m.m_afLightDirection[0], m.m_afLightDirection[1], m.m_afLightDirection[2], 0.0f);
    m.SetConstantComponent(34, 2, bFromBehind ? 1.0f : 0.0f);
}

// Prepares the state for geometry that has no tree material and leaves the mesh program bound; the
// draw call itself is left to the caller. It overwrites registers and texture units that
// UploadFrameConstants also fills, so the frame constants must be uploaded again before the tree
// is next drawn.
void TreeRenderBatches::DrawGeometryPreview(SColorSetAsset& colorSet, const ZelVector3& vViewer)
{
    if (!AreShadersInUse())
        return;
    // The clamps write into the caller's color set, so corrected values persist after the call: a
    // shininess of 0 becomes 1, and 200 becomes 127.
    colorSet.Contrast = std::clamp(colorSet.Contrast, 0.0f, 1.0f);
    colorSet.TransmissionViewDependence = std::clamp(colorSet.TransmissionViewDependence, 0.0f, 1.0f);
    colorSet.TransmissionShadowLightness = std::clamp(colorSet.TransmissionShadowLightness, 0.0f, 1.0f);
    colorSet.LightScalar = std::clamp(colorSet.LightScalar, 0.0f, 100.0f);
    colorSet.DiffuseAlphaScalar = std::clamp(colorSet.DiffuseAlphaScalar, 0.0f, 100.0f);
    colorSet.Shininess = std::clamp(colorSet.Shininess, 1.0f, 127.0f);

    CShaderManager& m = m_shaderManager;
    float afColor[4];
    // A linked ambient ignores the stored ambient color and takes the diffuse one.
    Unpack(colorSet.LinkedAmbient ? colorSet.Diffuse : colorSet.ActualAmbient, afColor);
    m.SetConstantVec4(22, afColor);
    Unpack(colorSet.Diffuse, afColor);
    m.SetConstantVec4(23, afColor);
    // Switched-off specular is sent as black, so a value from an earlier draw cannot linger in the
    // register.
    if (colorSet.UseSpecular)
    {
        Unpack(colorSet.Specular, afColor);
        m.SetConstantVec4(24, afColor);
    }
    else
        m.SetConstant4(24, 0.0f, 0.0f, 0.0f, 1.0f);
    if (colorSet.UseTransmission)
    {
        Unpack(colorSet.Transmission, afColor);
        m.SetConstantVec4(25, afColor);
    }
    else
        m.SetConstant4(25, 0.333f, 0.333f, 0.333f, 1.0f);
    // Contrast is sent inverted: a setting of 0.25 arrives as 0.75.
    m.SetConstant4(26, colorSet.LightScalar, colorSet.Shininess, 1.0f - colorSet.Contrast,
                   colorSet.TransmissionViewDependence);
    m.SetConstant4(27, colorSet.TransmissionShadowLightness, 1.0f, colorSet.DiffuseAlphaScalar,
                   colorSet.Culling == 1 ? -1.0f : 1.0f);
    m.SetConstant1(28, 0.0f);

    ZelMatrix4 combined;
    // The transform comes from the backend and not from a FrameView, so the caller must have set
    // its matrices before this call.
    if (ShaderBackend* pBackend = m.GetBackend())
        pBackend->GetModelviewProjection(combined.m_af);
    m.SetConstantMatrix(0, combined);
    m.SetConstantMatrix(10, ZelMatrix4());
    // The previewed geometry has no material: every unit the programs sample
    // shows the library's stand-ins, as a material without textures would,
    // never what the last draw left bound.
    const AssetFallbackTextures& fallbacks = m_model.GetAssets().GetFallbackTextures();
    const uint32_t uiColor = fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackColor);
    const uint32_t uiNormal = fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackNormal);
    const uint32_t uiDetail = fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackDetail);
    // The index is the texture unit, so the order matters: units 1 and 3 get the normal fallback,
    // 2 and 4 the detail one, and the shadow and wind units the color one.
    const uint32_t auiUnits[kPreviewTextureUnits] = {uiColor, uiNormal, uiDetail, uiNormal, uiDetail, uiColor, uiColor};
    for (int i = 0; i < kPreviewTextureUnits; ++i)
        m.BindTexture(auiUnits[i], i);
    m.SetConstant4(4, vViewer.x, vViewer.y, vViewer.z, 1.0f);
    // The view direction assumes that the previewed object sits at the origin. A viewer at (0, -5,
    // 0) gives (0, 1, 0); a viewer exactly at the origin skips the division and sends a zero
    // vector.
    ZelVector3 vToOrigin = ZelVector3() - vViewer;
    const float fLength = std::sqrt(vToOrigin.x * vToOrigin.x + vToOrigin.y * vToOrigin.y + vToOrigin.z * vToOrigin.z);
    if (fLength > 0.0f)
        vToOrigin = vToOrigin / fLength;
    m.SetConstant3(5, vToOrigin.x, vToOrigin.y, vToOrigin.z);
    // A fixed light replaces the one UploadLightVector would choose, and the white in registers 30
    // to 33 replaces the scene's light colors.
    m.SetConstant4(29, 0.0f, 0.0f, -1.0f, 0.0f);
    for (int r = 30; r <= 33; ++r)
        m.SetConstant4(r, 1.0f, 1.0f, 1.0f, 1.0f);
    // The preview is always lit, whatever the view's render mode.
    m.SetConstant4(kViewSwitchRegister, 1.0f, 1.0f, 0.0f, 0.0f);
    // Overdraw mode uses red at an alpha of 0.05, other modes opaque white.
    if (m_model.GetDrawState().GetRenderMode() == kOverdrawMode)
        m.SetConstant4(60, 1.0f, 0.0f, 0.0f, 0.05f);
    else
        m.SetConstant4(60, 1.0f, 1.0f, 1.0f, 1.0f);
    if (CShader* pMesh = m_previewShaders.Get(PreviewShaders::kMeshMain))
        pMesh->Bind(false);
}
