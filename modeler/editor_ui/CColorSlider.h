#pragma once

#include <QColor>
#include <QSlider>
#include <vector>

// A slider drawn as a colour gradient through its stops (spread evenly), with
// a checkerboard behind a translucent one. A press or a drag anywhere sets
// the value under the pointer.
class CColorSlider : public QSlider
{
public:
    explicit CColorSlider(Qt::Orientation eOrientation, QWidget* pParent = nullptr);

    void SetStops(std::vector<QColor> vStops);
    const std::vector<QColor>& GetStops() const { return m_vStops; }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void SetValueAt(QPointF position);

    std::vector<QColor> m_vStops;
};
