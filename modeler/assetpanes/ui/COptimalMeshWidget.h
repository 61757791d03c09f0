#pragma once

#include "ZelTexture.h"
#include "geometry/CutoutPoint.h"

#include <QOpenGLWidget>

#include <cstdint>
#include <vector>

// The mesh dialog's image with the fitted triangles over it and the pivot,
// which a drag with the left button moves (kept on the image).
class COptimalMeshWidget : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit COptimalMeshWidget(QWidget* pParent = nullptr);

    void LoadTexture(const QString& strPath);
    // The image size the fit uses when the texture did not load.
    void SetImageSize(int nWidth, int nHeight);
    void SetGeometry(const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices);
    float GetPivotX() const { return m_fPivotX; }
    float GetPivotY() const { return m_fPivotY; }

signals:
    void PivotMoved();

protected:
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    ZelTexture m_texture;
    int m_nImageWidth = 1;
    int m_nImageHeight = 1;
    std::vector<SCutoutPoint> m_vPoints;
    std::vector<int32_t> m_vIndices;
    float m_fPivotX = 0.0f;
    float m_fPivotY = 0.0f;
};
