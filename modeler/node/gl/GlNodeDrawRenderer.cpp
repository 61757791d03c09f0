#include "node/gl/GlNodeDrawRenderer.h"

#include "gl/ZelPick.h"
#include "node/NodeDrawBuffers.h"
#include "node/NodeDrawModel.h"

#include <GL/glew.h>

void GlNodeDrawRenderer::DrawHelpers(const HelperDrawing& drawing)
{
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    // A flat colour has nothing to test: the pick program writes the pick
    // index's top byte as alpha (0 for any index below 2^24), which the
    // view's alpha test would discard, leaving no depth to pick by.
    glDisable(GL_ALPHA_TEST);
    glColor4f(drawing.m_color.r, drawing.m_color.g, drawing.m_color.b, drawing.m_color.a);
    if (drawing.m_fnDrawCategories)
        drawing.m_fnDrawCategories();
    glPopAttrib();
}

void GlNodeDrawRenderer::DrawCategory(const CategoryDrawing& drawing)
{
    if (drawing.m_bLightingAndTexturingOff)
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
    if (drawing.m_pModel != nullptr)
        drawing.m_pModel->BindCategoryShader(drawing.m_nCategory, drawing.m_nShaderMode);
    if (drawing.m_pBuffers != nullptr)
        drawing.m_pBuffers->Draw(drawing.m_nSolidPrimitive);
    if (drawing.m_pModel != nullptr)
        drawing.m_pModel->UnbindShader(drawing.m_nCategory, drawing.m_nShaderMode);
}

bool GlNodeDrawRenderer::TestPick(ZelDisplayObject* pObject)
{
    return ZelTestPick(pObject);
}

float GlNodeDrawRenderer::GetPickedDepth()
{
    return ZelGetPickedDepth();
}
