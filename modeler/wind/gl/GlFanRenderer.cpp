/*
 * Loads, frees and draws the wind fan with fixed-function GL, and uploads the wind noise texture.
 * The GL names live in the caller's FanResources, where zero means there is nothing to draw or
 * delete. Draw sets the shared enables and passes an indicator drawing on to DrawIndicator, which
 * sets up its own viewport, projection, camera and light. The attribute and matrix pushes there
 * are undone partly by EndCornerIndicator, so the order of pushes must match the pops in both
 * places.
 */
#include "wind/gl/GlFanRenderer.h"

#include "assets/gl/LoadModelDisplayList.h"
#include "gl/ZelGlContextCurrent.h"
#include "gl/ZelGlTexture.h"
#include "gl/ZelGlViewport.h"
#include "wind/gl/CornerIndicatorGl.h"
#include "wind/FanDrawing.h"
#include "wind/FanResources.h"
#include "wind/WindNoiseTexels.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

namespace
{
// Must stay beyond the near plane at 2.0. At 3.1 units the 45 degree view is about 2.57 units
// high.
const float kIndicatorDistance = 3.1f;
const float kBodyScale = 1.7f;
} // namespace

void GlFanRenderer::LoadResources(FanResources& resources, const std::string& strAppDirectory)
{
    resources.uiBodyList = LoadModelDisplayList(strAppDirectory + "/../app_data/Scene Objects/Fan.vqm");
    resources.uiBladesList = LoadModelDisplayList(strAppDirectory + "/../app_data/Scene Objects/FanBlades.vqm");
    ZelLoadTexture(resources.fanMap, (strAppDirectory + "/../app_data/Scene Objects/FanMap.dds").c_str(), true);
}

void GlFanRenderer::FreeResources(FanResources& resources)
{
    // GL names can be deleted only while a context is current; without one they are just forgotten
    // below.
    if (ZelIsGlContextCurrent())
    {
        for (uint32_t uiList : {resources.uiBodyList, resources.uiBladesList})
        {
            if (uiList != 0)
                glDeleteLists(uiList, 1);
        }
        if (resources.uiNoiseTexture != 0)
        {
            const GLuint uiTexture = resources.uiNoiseTexture;
            glDeleteTextures(1, &uiTexture);
        }
    }
    // Cleared with or without a context, so a second call deletes nothing and DrawIndicator skips
    // the lists.
    resources.uiBodyList = 0;
    resources.uiBladesList = 0;
    resources.uiNoiseTexture = 0;
    resources.fanMap.Unload();
}

void GlFanRenderer::CreateNoiseTexture(FanResources& resources, int nSize)
{
    Verdaxion::CArray<uint8_t> aTexels;
    // A failed build leaves the resources as they were.
    if (!BuildWindNoiseTexels(nSize, aTexels))
        return;
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    resources.uiNoiseTexture = uiTexture;
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    // Only level 0 is uploaded. GL's default minification filter needs mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nSize, nSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, aTexels.data());
    // Four is GL's default; later uploads may count on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlFanRenderer::Draw(const FanDrawing& drawing, const FanResources& resources)
{
    // glUseProgram exists from GL 2.0 on. The attribute pop below does not bring the former
    // program back.
    if (GLEW_VERSION_2_0)
        glUseProgram(0); // fixed-function drawing
    glPushAttrib(GL_ENABLE_BIT);
    if (GLEW_VERSION_1_3)
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glEnable(GL_MULTISAMPLE);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (drawing.bIndicator)
        DrawIndicator(drawing, resources);
    glPopAttrib();
}

void GlFanRenderer::DrawIndicator(const FanDrawing& drawing, const FanResources& resources)
{
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    ZelSetViewport(drawing.rect.x, drawing.rect.y, drawing.rect.width, drawing.rect.height);

    // Keeps twice the view's far to near ratio, with the near plane at 2: near 1 and far 5000 give
    // 10000. Near 1 and far 2 give 4, which is not beyond 5.1, so 2000 is used.
    double dFar = (drawing.fNearClip > 0.0f) ? 2.0 * (static_cast<double>(drawing.fFarClip) / drawing.fNearClip) : 0.0;
    if (!std::isfinite(dFar) || dFar <= 2.0 + kIndicatorDistance)
        dFar = 2000.0; // a view without usable clip values still shows the fan
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 2.0, dFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // Saves the lights, the material and the matrix mode; EndCornerIndicator pops this one.
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    for (int k = 0; k < 7; ++k)
        glDisable(GL_LIGHT0 + k);
    const float afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float afEye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_LIGHT7);
    // GL transforms a light's position by the modelview matrix of the moment. Set while that is
    // the identity, the light stays at the eye however the fan turns.
    glLightfv(GL_LIGHT7, GL_POSITION, afEye);
    glLightfv(GL_LIGHT7, GL_DIFFUSE, afWhite);
    glLightfv(GL_LIGHT7, GL_AMBIENT, afWhite);
    glLightfv(GL_LIGHT7, GL_SPECULAR, afWhite);
    glEnable(GL_CULL_FACE);

    // The inverse of the camera orientation (world to camera, rotation
    // only), 3.1 units in front of the indicator's viewpoint.
    glTranslatef(0.0f, 0.0f, -kIndicatorDistance);
    const float* m = drawing.afOrientation; // rows: right, up, backward
    // The element m[1] lands at index 4, row 0 and column 1, so the camera's right axis maps to x.
    const float afView[16] = {m[0], m[3], m[6], 0.0f, m[1], m[4], m[7], 0.0f,
                              m[2], m[5], m[8], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // Column-major storage: row r of the matrix is camera axis r.
    glMultMatrixf(afView);
    glRotatef(drawing.rotation.angle, drawing.rotation.x, drawing.rotation.y, drawing.rotation.z);

    const float afBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float afSpecular[4] = {0.352f, 0.352f, 0.352f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, afWhite);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afWhite);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, afBlack);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, afSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 64.0f);
    ZelBindTexture(resources.fanMap);
    // Vertices meet these calls in reverse: scale, quarter turn, the drawing's rotation, then the
    // camera.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(kBodyScale, kBodyScale, kBodyScale);
    if (resources.uiBodyList != 0)
        glCallList(resources.uiBodyList);

    const float afBlade[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, afBlade);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afBlade);
    // Multiplies onto the body's matrix, so the blades keep its place and scale and turn about
    // their own x axis.
    glRotatef(drawing.fBladeAngle, 1.0f, 0.0f, 0.0f);
    if (resources.uiBladesList != 0)
        glCallList(resources.uiBladesList);

    EndCornerIndicator();
    glPopAttrib(); // the view's viewport and scissor box
}
