// GLEW must come before the GL header that QOpenGLWidget brings in.
#include <GL/glew.h>
#include <GL/glu.h>

#include "billboards/gl/CEffectPreview.h"

#include "billboards/EffectPreviewView.h"
#include "billboards/gl/DrawTreeForBillboard.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsTree.h"

#include <QMouseEvent>

namespace
{
const int32_t kLayerPreview = 6;
const float kBackground = 0.3f;
} // namespace

CEffectPreview::CEffectPreview(QWidget* pParent) : QOpenGLWidget(pParent)
{
}

CEffectPreview::~CEffectPreview() = default;

// The highlighted indices are copied, but the tree is kept as a bare pointer that later repaints
// read, so pass null here before the tree goes away.
void CEffectPreview::SetTree(CSettingsTree* pTree, const std::vector<uint32_t>& highlighted)
{
    m_pTree = pTree;
    m_vHighlighted = highlighted;
    update();
}

void CEffectPreview::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_lastMouse = pEvent->position().toPoint();
    update();
}

void CEffectPreview::mouseMoveEvent(QMouseEvent* pEvent)
{
    if ((pEvent->buttons() & Qt::LeftButton) == 0)
        return;
    const QPoint position = pEvent->position().toPoint();
    // Each move adds only the step since the last event: a drag from x 100 to 130 adds 30 degrees,
    // however many events it came in.
    m_fYaw += static_cast<float>(position.x() - m_lastMouse.x());
    m_fPitch += static_cast<float>(position.y() - m_lastMouse.y());
    m_lastMouse = position;
    update();
}

void CEffectPreview::paintGL()
{
    const int nWidth = width();
    const int nHeight = height();
    glViewport(0, 0, nWidth, nHeight);
    glClearColor(kBackground, kBackground, kBackground, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_pTree == nullptr)
        return;
    const SCompilerTreeRecord& record = m_pTree->GetRecord();
    if (record.m_vLods.empty())
        return;

    // The height range comes from the first LOD, which is the one drawn, but the radius from the
    // last.
    const SEffectPreviewView view =
        ComputeEffectPreviewView(nWidth, nHeight, record.m_vLods.front().m_vBoundsMin.z,
                                 record.m_vLods.front().m_vBoundsMax.z, record.m_vLods.back().m_fRadius);
    if (!view.IsUsable())
        return;
    LoadFragmentPrograms();
    glViewport(view.m_nX, view.m_nY, view.m_nWidth, view.m_nHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Depth counts from the eye, so the far plane lies two radii behind the tree's axis: radius 5
    // and distance 20 give 30, which is 10 past the axis.
    glOrtho(-view.m_fRadius, view.m_fRadius, -view.m_fHalf, view.m_fHalf, 0.001,
            2.0 * view.m_fRadius + view.m_fDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Eye and target share the middle height, which keeps the view level and centres the symmetric
    // vertical range on the tree.
    gluLookAt(0.0, -view.m_fDistance, view.m_fMid, 0.0, 0.0, view.m_fMid, 0.0, 0.0, 1.0);
    DrawTreeForBillboard(*m_pTree, kLayerPreview, m_fYaw, false, false, &m_vHighlighted, false);
}
