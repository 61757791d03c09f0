#pragma once

#include <QWidget>

// The soft band between the group headers stacked at an edge of the
// toolbox and the content sliding under them. Transparent for the mouse.
class QGroupShadow : public QWidget
{
public:
    // bBottom: darkest at the bottom row (the band over the bottom stack).
    QGroupShadow(QWidget* pParent, bool bBottom);

    void SetMaxAlpha(int nAlpha) { m_nMaxAlpha = nAlpha; }
    int GetMaxAlpha() const { return m_nMaxAlpha; }
    bool IsBottom() const { return m_bBottom; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nMaxAlpha = 0;
    bool m_bBottom;
};
