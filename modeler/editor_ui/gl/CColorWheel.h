#pragma once

#include <QColor>
#include <QOpenGLWidget>

// The picker's hue ring (outer ring fully saturated, inner ring at the
// colour's saturation and value) around a saturation/value square turned to
// the hue. Drawn with the fixed-function pipeline of a compatibility context.
class CColorWheel : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit CColorWheel(QWidget* pParent = nullptr);

    QColor GetColor() const { return m_cColor; }
    // Shows the colour without emitting colorChanged.
    void SetColor(const QColor& cColor);

signals:
    void colorChanged(QColor cColor);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void paintGL() override;

private:
    void Pick(QPointF position);

    QColor m_cColor;
    int m_iDragMode = 0;
    bool m_bOuterRing = false;
};
