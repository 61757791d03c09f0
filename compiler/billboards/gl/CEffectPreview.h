#pragma once

#include <QOpenGLWidget>
#include <QPoint>

#include <cstdint>
#include <vector>

class CSettingsTree;

// The small GL view of the shader LOD dialog: the first LOD of a tree in
// grey, the chosen materials bright, turned about its vertical axis by left
// drags (one pixel, one degree). Its context shares the application's GL
// textures through Qt's global share context, so the trees' loaded textures
// draw here too.
class CEffectPreview : public QOpenGLWidget
{
public:
    explicit CEffectPreview(QWidget* pParent = nullptr);
    ~CEffectPreview() override;

    // Shows the tree (not owned; null shows nothing) with the materials of
    // those indices into its materials highlighted, and repaints.
    void SetTree(CSettingsTree* pTree, const std::vector<uint32_t>& highlighted);

    CSettingsTree* GetTree() const { return m_pTree; }
    const std::vector<uint32_t>& GetHighlighted() const { return m_vHighlighted; }
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void paintGL() override;

private:
    CSettingsTree* m_pTree = nullptr;
    std::vector<uint32_t> m_vHighlighted;
    QPoint m_lastMouse;
    float m_fYaw = 0.0f;
    // Vertical drags add up here; the view does not use it.
    float m_fPitch = 0.0f;
};
