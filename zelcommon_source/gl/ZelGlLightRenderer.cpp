/*
 * Draws a light's gizmo in a corner of the view and sets the light up as a GL light. LoadResources
 * fills the light map, model lists and label that DrawGizmo uses, and FreeResources releases them;
 * both need the GL context current. Draw shows the gizmo under saved state and applies the light
 * after restoring it, so the light's settings outlast the call.
 */
#include "gl/ZelGlLightRenderer.h"

#include "ZelLight.h"
#include "ZelLightGlSettings.h"
#include "ZelLightResources.h"
#include "ZelLightView.h"
#include "ZelMatrix4.h"
#include "ZelSysApp.h"
#include "gl/ZelGlLights.h"
#include "gl/ZelGlTexture.h"
#include "gl/ZelGlViewport.h"
#include "gl/ZelTextureText.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace
{
const float GIZMO_DISTANCE = 3.1f;
const float GIZMO_SHININESS = 60.0f;
const float LABEL_DROP = 0.7f;
const float LABEL_SCALE = 0.4f;

// The view's orientation with columns right, up and the negated view
// direction (camera to world), orthonormalised.
ZelMatrix4 ViewOrientation(const ZelLightView& view)
{
    ZelMatrix4 orientation;
    // The direction is negated because a GL eye looks along its negative z axis.
    const ZelVector3 aColumns[3] = {view.vRight, view.vUp,
                                    ZelVector3(-view.vViewDirection.x, -view.vViewDirection.y,
                                               -view.vViewDirection.z)};
    for (int c = 0; c < 3; ++c)
    {
        orientation.At(0, c) = aColumns[c].x;
        orientation.At(1, c) = aColumns[c].y;
        orientation.At(2, c) = aColumns[c].z;
    }
    // DrawGizmo uses the transpose as the inverse, which holds only for orthonormal columns.
    orientation.Orthonormalize();
    return orientation;
}

void SetMaterial(const float afAmbient[4], const float afDiffuse[4], const float afSpecular[4],
                 const float afEmission[4])
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, afAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, afSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, afEmission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, GIZMO_SHININESS);
}

// Scales red, green and blue but sets alpha to 1, so dimmed colours stay opaque: 0.8 at factor
// 0.25 gives 0.2.
void Scaled(const float afColor[4], float fFactor, float afOut[4])
{
    afOut[0] = afColor[0] * fFactor;
    afOut[1] = afColor[1] * fFactor;
    afOut[2] = afColor[2] * fFactor;
    afOut[3] = 1.0f;
}

// "%.2f" whatever the process locale.
std::string FormatScalar(float fValue)
{
    char acBuffer[64];
    // Writes 2.5 as "2.50". The buffer fits any finite float: at most 39 digits before the point,
    // a sign, the point and two decimals.
    const std::to_chars_result result =
        std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), fValue, std::chars_format::fixed, 2);
    return (result.ec == std::errc()) ? std::string(acBuffer, result.ptr) : std::string();
}
} // namespace

ZelGlLightRenderer::ZelGlLightRenderer(ModelListLoader loader) : m_loader(std::move(loader))
{
}

uint32_t ZelGlLightRenderer::LoadModelList(const std::string& strPath)
{
    if (m_loader)
        return m_loader(strPath);
    // With no loader set, an empty display list stands in for the model, so calling it draws
    // nothing.
    const GLuint uiList = glGenLists(1);
    if (uiList != 0)
    {
        glNewList(uiList, GL_COMPILE);
        glEndList();
    }
    ZelPrintf(ZelSysApp::Instance(), "<error>Failed to load model '%s'.\n", strPath.c_str());
    return uiList;
}

void ZelGlLightRenderer::LoadResources(ZelLightResources& resources, const std::string& strAppDirectory)
{
    // The old list names would be lost when overwritten below.
    if (resources.bLoaded)
        FreeResources(resources);
    ZelLoadTexture(resources.lightMap, (strAppDirectory + ZelLight::LIGHT_MAP_FILE).c_str(), true);
    for (int i = 0; i < ZelLight::MODEL_PART_COUNT; ++i)
        resources.auiModelLists[i] = LoadModelList(strAppDirectory + ZelLight::MODEL_FILES[i]);
    auto pLabel = std::make_unique<ZelTextureText>();
    pLabel->SetScale(1.0f);
    pLabel->SetAlignment(0);
    resources.pLabel = std::move(pLabel);
    resources.bLoaded = true;
}

// Zeroed names and the cleared flag let this run again without deleting a list twice.
void ZelGlLightRenderer::FreeResources(ZelLightResources& resources)
{
    for (uint32_t& uiList : resources.auiModelLists)
    {
        if (uiList != 0)
            glDeleteLists(uiList, 1);
        uiList = 0;
    }
    resources.lightMap.Unload();
    resources.pLabel.reset();
    resources.bLoaded = false;
}

void ZelGlLightRenderer::ApplyToGL(const ZelLightGlSettings& settings)
{
    // The answer is used directly as the GL light enum, not as an index from 0; a negative value
    // means none is free.
    const int nLight = ZelFindFreeLight();
    if (nLight < 0)
        return; // already warned
    const GLenum eLight = static_cast<GLenum>(nLight);
    glEnable(eLight);
    glLightfv(eLight, GL_AMBIENT, settings.afAmbient);
    glLightfv(eLight, GL_DIFFUSE, settings.afDiffuse);
    glLightfv(eLight, GL_SPECULAR, settings.afSpecular);
    glLightf(eLight, GL_CONSTANT_ATTENUATION, settings.fConstantAttenuation);
    glLightf(eLight, GL_LINEAR_ATTENUATION, settings.fLinearAttenuation);
    glLightf(eLight, GL_QUADRATIC_ATTENUATION, settings.fQuadraticAttenuation);
    // An invalid type ends with the light enabled and its colours and attenuation set, but its
    // cut-off, spot direction and position unchanged.
    if (!settings.bValidType)
        return;
    // Set for lights that are not spots too, since a GL light used earlier as a spot would keep
    // its cone.
    glLightf(eLight, GL_SPOT_CUTOFF, settings.fSpotCutoff);
    if (settings.bSpot)
    {
        glLightf(eLight, GL_SPOT_EXPONENT, settings.fSpotExponent);
        glLightfv(eLight, GL_SPOT_DIRECTION, settings.afSpotDirection);
    }
    // GL transforms the position, like the spot direction, by the model-view matrix current at
    // this call, so the caller's view matrix must be loaded.
    glLightfv(eLight, GL_POSITION, settings.afPosition);
}

void ZelGlLightRenderer::Draw(ZelLight& light, const ZelLightView& view, bool bDrawGizmo)
{
    // The gizmo relies on fixed-function lighting and materials, which a bound program would
    // replace.
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
    glPushAttrib(GL_ENABLE_BIT);
    if (GLEW_VERSION_1_3)
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glEnable(GL_MULTISAMPLE);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (bDrawGizmo)
        DrawGizmo(light, view);
    glPopAttrib();
    // Must follow the pop, which would otherwise undo the enabling of the light.
    ApplyToGL(light.GetGlSettings());
}

void ZelGlLightRenderer::DrawGizmo(ZelLight& light, const ZelLightView& view)
{
    // Everything the gizmo changes comes back at the end, the viewport,
    // scissor box and depth range included.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT |
                 GL_SCISSOR_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT);
    // Places a square in the top right corner: in an 800 by 600 viewport at 0, 0 it starts at 800
    // - GIZMO_SIZE, 600 - GIZMO_SIZE.
    ZelSetViewport(view.anViewport[0] + view.anViewport[2] - GIZMO_SIZE,
                   view.anViewport[1] + view.anViewport[3] - GIZMO_SIZE, GIZMO_SIZE, GIZMO_SIZE);

    // Keeps the view's ratio of far to near with the near plane fixed at 2: clip distances 10 and
    // 1000 give 200. A near distance of 0 or less gives 0 and so takes the fallback below.
    double dFar = (view.fNearClip > 0.0f) ? 2.0 * (static_cast<double>(view.fFarClip) / view.fNearClip) : 0.0;
    if (!std::isfinite(dFar) || dFar <= 2.0 + GIZMO_DISTANCE)
        dFar = 2000.0; // a view without usable clip distances still shows the gizmo
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 2.0, dFar);

    const ZelMatrix4 orientation = ViewOrientation(view);
    // Copies the orientation, then transposes its rotation part to get world to camera.
    ZelMatrix4 inverse = orientation;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            inverse.At(r, c) = orientation.At(c, r);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    // The gizmo's light, fixed to the eye.
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    // Leaves light 7 as the only standard light for the gizmo; the final attribute pop restores
    // the scene's lights.
    for (int k = 0; k < 7; ++k)
        glDisable(GL_LIGHT0 + k);
    const float afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float afEye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_LIGHT7);
    // Set while the model-view matrix is the identity, so the rotations below do not move the
    // light.
    glLightfv(GL_LIGHT7, GL_POSITION, afEye);
    glLightfv(GL_LIGHT7, GL_DIFFUSE, afWhite);
    glLightfv(GL_LIGHT7, GL_AMBIENT, afWhite);
    glLightfv(GL_LIGHT7, GL_SPECULAR, afWhite);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // Issued before the rotations and so applied after them: the gizmo turns about its own centre,
    // then moves back 3.1 units, beyond the near plane at 2.
    glTranslatef(0.0f, 0.0f, -GIZMO_DISTANCE);
    glMultMatrixf(inverse.Data());

    ZelLightResources& resources = light.GetResources();
    glPushMatrix();
    const ZelAxisAngle rotation = light.GetRotation();
    glRotatef(rotation.angle, rotation.x, rotation.y, rotation.z);
    // The last rotation issued acts first on the model, turning its +y axis to +z before the
    // light's own rotation applies.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    ZelBindTexture(resources.lightMap);

    const float afBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float afBodyAmbient[4] = {0.1941175f, 0.227451f, 0.2588235f, 1.0f};
    const float afBodyDiffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float afBodySpecular[4] = {0.388235f, 0.454902f, 0.517647f, 1.0f};
    SetMaterial(afBodyAmbient, afBodyDiffuse, afBodySpecular, afBlack);
    glCallList(resources.auiModelLists[ZelLight::MODEL_BODY]);

    const struct
    {
        ZelLight::ModelPart ePart;
        const float* pColor;
    } aTinted[2] = {{ZelLight::MODEL_DIFFUSE, light.GetDiffuseColor()},
                    {ZelLight::MODEL_AMBIENT, light.GetAmbientColor()}};
    for (const auto& tinted : aTinted)
    {
        float afDim[4];
        // Ambient, diffuse and emission take 35 percent of the colour, so 0.8 becomes 0.28; the
        // specular term keeps it in full.
        Scaled(tinted.pColor, 0.35f, afDim);
        glColor4fv(tinted.pColor);
        SetMaterial(afDim, afDim, tinted.pColor, afDim);
        glCallList(resources.auiModelLists[tinted.ePart]);
    }

    const float* pSpecular = light.GetSpecularColor();
    float afQuarter[4];
    float afHalf[4];
    Scaled(pSpecular, 0.25f, afQuarter);
    Scaled(pSpecular, 0.5f, afHalf);
    glColor4fv(pSpecular);
    SetMaterial(afQuarter, afHalf, afHalf, afBlack);
    glCallList(resources.auiModelLists[ZelLight::MODEL_SPECULAR]);
    glPopMatrix();

    if (resources.pLabel)
    {
        glDepthRange(0.0, 0.001); // always in front
        glDisable(GL_LIGHTING);
        ZelTextureText::BeginDraw(true);
        glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
        glPushMatrix();
        // Moving against the view's up vector puts the label below the centre on screen. The
        // orientation then cancels the inverse loaded earlier, so the text faces the viewer.
        glTranslatef(-LABEL_DROP * view.vUp.x, -LABEL_DROP * view.vUp.y, -LABEL_DROP * view.vUp.z);
        glMultMatrixf(orientation.Data());
        glScalef(LABEL_SCALE, LABEL_SCALE, LABEL_SCALE);
        resources.pLabel->DrawText(FormatScalar(light.GetIntensity()).c_str(), 0.0f);
        glPopMatrix();
        glDepthRange(0.0, 1.0);
    }

    // The attribute stack holds no matrices, so each push needs its own pop in the matching mode.
    // Model-view mode is left selected.
    glPopMatrix(); // model-view
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
