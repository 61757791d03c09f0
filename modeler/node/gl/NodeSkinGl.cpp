/*
 * Draws a skin's vertices with immediate-mode GL, either as the geometry itself or as short lines
 * showing each vertex's tangent frame. EmitImmediateVertices runs inside the caller's
 * glBegin/glEnd, while DrawTangentFrames opens and closes its own pair. Both add the skin's anchor
 * to the positions when the skin is relative.
 */
#include "node/gl/NodeSkinGl.h"

#include "node/NodeSkin.h"

#include <GL/glew.h>

void NodeSkinGl::EmitImmediateVertices(const NodeSkin& skin, bool bNormalAndTexture, bool bWithAnchor)
{
    const NodeSkinVertex* pVertices = skin.GetVertices();
    if (pVertices == nullptr)
        return;
    const ZelVector3& vAnchor = skin.GetAnchor();
    const bool bRelative = skin.IsRelative();
    // Zero for a skin that isn't relative, so the position and the LOD position below can add the
    // offset without a further test.
    const float afOffset[3] = {bRelative ? vAnchor.x : 0.0f, bRelative ? vAnchor.y : 0.0f,
                               bRelative ? vAnchor.z : 0.0f};
    const float afAnchor[3] = {vAnchor.x, vAnchor.y, vAnchor.z};
    // The list and its count must come from the same choice, and the caller's glBegin mode has to
    // match it: quads when HasQuads answers true, triangles otherwise.
    const std::uint32_t* puiList = skin.HasQuads() ? skin.GetQuadIndices() : skin.GetIndices();
    const std::uint32_t uiCount = skin.HasQuads() ? skin.GetQuadIndexCount() : skin.GetIndexCount();
    const std::uint32_t uiVertices = skin.GetVertexCount();
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const std::uint32_t k = puiList[i];
        // An index equal to the vertex count is already out of range: with 4 vertices, only 0 to 3
        // are read.
        if (k >= uiVertices)
            continue;
        const NodeSkinVertex& v = pVertices[k];
        if (bNormalAndTexture || bWithAnchor)
        {
            glNormal3fv(v.m_afNormal);
            // Texture unit 0 carries the texture coordinates in its first two components and the
            // non-branch wind data in the last two.
            glMultiTexCoord4f(GL_TEXTURE0, v.m_afTexCoord[0], v.m_afTexCoord[1], v.m_afWindNonBranch[0],
                              v.m_afWindNonBranch[1]);
            if (bWithAnchor)
                glMultiTexCoord3fv(GL_TEXTURE7, afAnchor);
        }
        glMultiTexCoord4fv(GL_TEXTURE6, v.m_afWindBranch);
        const float afLod[3] = {v.m_afLodPosition[0] + afOffset[0], v.m_afLodPosition[1] + afOffset[1],
                                v.m_afLodPosition[2] + afOffset[2]};
        glMultiTexCoord3fv(GL_TEXTURE4, afLod);
        const float afPosition[3] = {v.m_afPosition[0] + afOffset[0], v.m_afPosition[1] + afOffset[1],
                                     v.m_afPosition[2] + afOffset[2]};
        // The position goes last because glVertex issues the vertex with whatever normal and
        // texture coordinates are current at that moment.
        glVertex3fv(afPosition);
    }
}

void NodeSkinGl::DrawTangentFrames(const NodeSkin& skin, float fLength, bool bForceAnchor, const float* pMatrix)
{
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const std::uint32_t uiVertices = skin.GetVertexCount();
    if (pVertices == nullptr || uiVertices == 0)
        return;
    const ZelVector3& vAnchor = skin.GetAnchor();
    const bool bOwnAnchors = (skin.GetFlags2() & NodeSkin::kFlag2VertexAnchors) != 0;
    const bool bAddAnchor = skin.IsRelative() || bForceAnchor;
    const float fHalf = 0.5f * fLength;
    const float fQuarter = 0.25f * fLength;

    glBegin(GL_LINES);
    for (std::uint32_t i = 0; i < uiVertices; ++i)
    {
        const NodeSkinVertex& v = pVertices[i];
        float p[3];
        // With per-vertex anchors, the matrix, the skin's anchor and bForceAnchor have no effect
        // on the point.
        if (bOwnAnchors)
        {
            for (int c = 0; c < 3; ++c)
                p[c] = v.m_afPosition[c] + v.m_afAnchor[c];
        }
        else
        {
            const float* s = v.m_afPosition;
            if (pMatrix != nullptr)
            {
                // The translation sits in elements 12 to 14. The anchor is added after the matrix
                // and so isn't transformed: with a pure translation of (0, 0, 5) and an anchor of
                // (10, 0, 0), the point (1, 2, 3) becomes (1, 2, 8) and then (11, 2, 8).
                for (int c = 0; c < 3; ++c)
                    p[c] = pMatrix[c] * s[0] + pMatrix[4 + c] * s[1] + pMatrix[8 + c] * s[2] + pMatrix[12 + c];
            }
            else
            {
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
            }
            if (bAddAnchor)
            {
                p[0] += vAnchor.x;
                p[1] += vAnchor.y;
                p[2] += vAnchor.z;
            }
        }

        struct Line
        {
            const float* m_pDirection;
            float m_fLength;
            float m_afColor[4];
        };
        // The directions are used as stored, without pMatrix. An fLength of 2 scales the normal by
        // 1 and the other two by 0.5.
        const Line aLines[3] = {{v.m_afNormal, fHalf, {0.0f, 0.0f, 1.0f, 1.0f}},
                                {v.m_afTangent, fQuarter, {1.0f, 0.0f, 0.0f, 1.0f}},
                                {v.m_afBinormal, fQuarter, {0.0f, 1.0f, 0.0f, 1.0f}}};
        for (const Line& line : aLines)
        {
            glColor4fv(line.m_afColor);
            glVertex3fv(p);
            glVertex3f(p[0] + line.m_pDirection[0] * line.m_fLength, p[1] + line.m_pDirection[1] * line.m_fLength,
                       p[2] + line.m_pDirection[2] * line.m_fLength);
        }
    }
    glEnd();
}
