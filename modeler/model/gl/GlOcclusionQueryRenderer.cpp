/*
 * Tests which points a sample camera can see by drawing each as a one-pixel point into an
 * offscreen square and counting the samples that pass the depth test. Begin makes the target and
 * saves state, SetCamera places the view, and BeginLevel clears it for the geometry the caller
 * draws. BeginPoints, QueryPoints and EndPoints then test points against that depth. End restores
 * the state and frees the target, with a positive m_nSize as the sign that there is state to
 * restore.
 */
#include "model/gl/GlOcclusionQueryRenderer.h"

#include "model/AmbientOcclusionSample.h"
#include "model/FrameView.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

namespace
{
// Made once per run by the first bake (the bake never needs more at a time).
std::vector<GLuint>& QueryPool()
{
    // Shared by all instances and left alone by End, so later bakes reuse the names. The first
    // call needs a current context.
    static std::vector<GLuint> s_pool;
    if (s_pool.empty())
    {
        s_pool.resize(OcclusionQueryRenderer::kQueryPoolSize);
        glGenQueriesARB(static_cast<GLsizei>(s_pool.size()), s_pool.data());
    }
    return s_pool;
}

// Everything the bake changes, so End leaves the view as it found it.
const GLbitfield kBakeState = GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                              GL_POLYGON_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT;
} // namespace

bool GlOcclusionQueryRenderer::SupportsQueries()
{
    return GLEW_ARB_occlusion_query != 0;
}

// Expects a positive nSize and a matching End for an earlier successful Begin. On false, the
// objects made here are deleted and the earlier framebuffer is bound.
bool GlOcclusionQueryRenderer::Begin(int nSize)
{
    if (!(GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object))
        return false;
    // Read before anything is bound, because the caller's target may itself be a framebuffer
    // object and not 0.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_nPreviousFramebuffer);
    glGenFramebuffers(1, &m_uiFramebuffer);
    glGenRenderbuffers(1, &m_uiColor);
    glGenRenderbuffers(1, &m_uiDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_uiColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, nSize, nSize);
    glBindRenderbuffer(GL_RENDERBUFFER, m_uiDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, nSize, nSize);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uiColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uiDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        // m_nSize is still 0 here, so End skips its restoring part and only deletes the objects.
        // The earlier framebuffer must therefore be bound again by hand.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nPreviousFramebuffer));
        End();
        return false;
    }
    QueryPool();
    // Set only once the target is complete; from here on End pops what is pushed below.
    m_nSize = nSize;

    glPushAttrib(kBakeState);
    // Attribute pushes do not cover matrices, so both stacks are saved on their own.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glViewport(0, 0, nSize, nSize);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Size 1 without smoothing or multisampling makes a point cover a single pixel, so a visible
    // point counts 1 sample and a hidden one 0.
    glPointSize(1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (GLEW_VERSION_1_3)
        glDisable(GL_MULTISAMPLE);
    glEnable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

void GlOcclusionQueryRenderer::SetCamera(const AmbientOcclusionSample& sample, const float afTarget[3],
                                         FrameView& view)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(sample.m_fFieldOfView, 1.0, sample.m_fNear, sample.m_fFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float* p = sample.m_afPosition;
    gluLookAt(p[0], p[1], p[2], afTarget[0], afTarget[1], afTarget[2], 0.0, 0.0, 1.0);

    // A position of (0, -4, 3) with the target at the origin gives (0, 4, -3), length 5, and so a
    // direction of (0, 0.8, -0.6). At length 0 the view keeps the direction it had.
    float afDirection[3] = {afTarget[0] - p[0], afTarget[1] - p[1], afTarget[2] - p[2]};
    const float fLength =
        std::sqrt(afDirection[0] * afDirection[0] + afDirection[1] * afDirection[1] + afDirection[2] * afDirection[2]);
    for (int k = 0; k < 3; ++k)
    {
        view.m_afCameraPosition[k] = p[k];
        if (fLength > 0.0f)
            view.m_afCameraDirection[k] = afDirection[k] / fLength;
    }
    // Read back after both matrices are loaded, so the view holds what OpenGL will use.
    glGetDoublev(GL_MODELVIEW_MATRIX, view.m_adModelview);
    glGetDoublev(GL_PROJECTION_MATRIX, view.m_adProjection);
    view.m_aiViewport[0] = 0;
    view.m_aiViewport[1] = 0;
    view.m_aiViewport[2] = m_nSize;
    view.m_aiViewport[3] = m_nSize;
}

// Sets its state anew for each level, since drawing in between may have changed it. The clear
// obeys the write masks, so EndPoints must have followed the last BeginPoints.
void GlOcclusionQueryRenderer::BeginLevel()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    glViewport(0, 0, m_nSize, m_nSize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_ALPHA_TEST);
}

// The matrix is in column order and applies before the camera's. Each push needs its
// PopLocalMatrix before the next SetCamera, which overwrites the top of the stack.
void GlOcclusionQueryRenderer::PushLocalMatrix(const float afLocal[16])
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(afLocal);
}

void GlOcclusionQueryRenderer::PopLocalMatrix()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// LEQUAL lets a point pass at exactly the depth of the surface it lies on, which LESS would
// reject. With depth writes off, tested points cannot hide one another.
void GlOcclusionQueryRenderer::BeginPoints()
{
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(1.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

// A count above the pool size is cut to it and the remaining entries of puiPassed stay unwritten,
// so callers must split larger sets into batches.
void GlOcclusionQueryRenderer::QueryPoints(const float* pPositions, size_t nCount, uint32_t* puiPassed)
{
    std::vector<GLuint>& pool = QueryPool();
    if (nCount > pool.size())
        nCount = pool.size();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    // Every query of the batch is issued before the first result is read.
    for (size_t i = 0; i < nCount; ++i)
    {
        glBeginQueryARB(GL_SAMPLES_PASSED_ARB, pool[i]);
        glBegin(GL_POINTS);
        glVertex3fv(pPositions + 3 * i);
        glEnd();
        glEndQueryARB(GL_SAMPLES_PASSED_ARB);
    }
    // Reading a result waits until it is ready; reading inside the first loop would stall after
    // each point.
    for (size_t i = 0; i < nCount; ++i)
    {
        GLuint uiPassed = 0;
        glGetQueryObjectuivARB(pool[i], GL_QUERY_RESULT_ARB, &uiPassed);
        puiPassed[i] = uiPassed;
    }
}

void GlOcclusionQueryRenderer::EndPoints()
{
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Also cleans up after a failed Begin. A second call finds the size and names at 0 and does
// nothing.
void GlOcclusionQueryRenderer::End()
{
    if (m_nSize > 0)
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glDepthFunc(GL_LESS);
        glPopAttrib();
        // The framebuffer binding is not part of the attribute stack, so it is restored
        // separately, before the bake's own is deleted.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nPreviousFramebuffer));
    }
    if (m_uiFramebuffer != 0)
        glDeleteFramebuffers(1, &m_uiFramebuffer);
    if (m_uiColor != 0)
        glDeleteRenderbuffers(1, &m_uiColor);
    if (m_uiDepth != 0)
        glDeleteRenderbuffers(1, &m_uiDepth);
    m_uiFramebuffer = m_uiColor = m_uiDepth = 0;
    m_nSize = 0;
}
