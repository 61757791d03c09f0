#pragma once

#include <QPixmap>
#include <QWidget>

// A ribbed horizontal wheel that reports how far it was dragged: in pixels
// (delta, total) and in whole 20-pixel rib steps (steps).
class CThumbWheel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRibStep = 20;

    explicit CThumbWheel(QWidget* pParent = nullptr);

    int GetTotal() const { return m_nTotal; }
    int GetDelta() const { return m_nDelta; }
    int GetSteps() const { return m_nSteps; }

signals:
    void SignalStartSpin();
    void SignalEndSpin();
    void SignalValueChanged(int nValue);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void StartOrEnd(int nX);

    int m_nTotal = 0;
    int m_nDelta = 0;
    int m_nCurrentX = 0;
    int m_nPreviousX = 0;
    int m_nPhase = 0;
    int m_nSteps = 0;
    bool m_bBackgroundDirty = true;
    QPixmap m_background;
};
