#include "node/gl/GlNodeDrawRenderer.h"

#include "gl/ZelPick.h"

#include <GL/glew.h>

void GlNodeDrawRenderer::SaveEnableState()
{
    glPushAttrib(GL_ENABLE_BIT);
}

void GlNodeDrawRenderer::RestoreEnableState()
{
    glPopAttrib();
}

void GlNodeDrawRenderer::DisableLighting()
{
    glDisable(GL_LIGHTING);
}

void GlNodeDrawRenderer::DisableLightingAndTexture2D()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

void GlNodeDrawRenderer::SetColor(float fR, float fG, float fB, float fA)
{
    glColor4f(fR, fG, fB, fA);
}

bool GlNodeDrawRenderer::TestPick(ZelDisplayObject* pObject)
{
    return ZelTestPick(pObject);
}

float GlNodeDrawRenderer::GetPickedDepth()
{
    return ZelGetPickedDepth();
}

void GlNodeDrawRenderer::InstallInstance()
{
    static GlNodeDrawRenderer s_renderer;
    NodeDrawRenderer::Install(&s_renderer);
}
