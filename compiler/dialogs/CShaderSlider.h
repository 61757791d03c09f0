#pragma once

#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

// A per-LOD level list as a horizontal track: one cell per LOD, the highest
// on the left, cut into segments by markers the user drags to the LOD
// boundary where the level steps down one. The slider knows nothing of
// effects or wind; its dialog converts markers to levels (LodMarkers.h) and
// listens to Changed(), which follows every left-button release.
class CShaderSlider : public QWidget
{
    Q_OBJECT

public:
    // The segment and marker pictures, in the order the slider holds them.
    enum EImage
    {
        IMAGE_HIGH,
        IMAGE_MEDIUM,
        IMAGE_LOW,
        IMAGE_MARKER,
        IMAGE_MARKER_HIGHLIGHT,
        IMAGE_COUNT
    };

    explicit CShaderSlider(QWidget* pParent = nullptr);
    ~CShaderSlider() override;

    // The file name of a picture in "<app dir>/../app_data/Settings Bar/".
    static const char* ImageFileName(int nImage);
    const QPixmap& GetImage(int nImage) const { return m_aImages[nImage]; }

    // One label per segment, segment 0 (the highest level) first. The
    // markers keep their places: set them afterwards.
    void SetLodCountAndLabels(int nLodCount, const QStringList& labels);
    int GetLodCount() const { return m_nLodCount; }
    // Marker positions, LOD boundaries 0 to the LOD count in ascending order.
    void SetMarkers(const std::vector<int>& vMarkers);
    void GetMarkers(std::vector<int>& vMarkers) const { vMarkers = m_vMarkers; }

    // Every segment drawn with the low picture (levels of no quality order).
    void SetUniformImage(bool bUniform);
    // The edited objects disagree: a grey veil over the track while enabled.
    void SetMixed(bool bMixed);
    bool IsMixed() const { return m_bMixed; }

    // The track's rectangle in widget coordinates, and the 16-pixel band
    // the segments fill.
    QRect TrackRect() const;
    QRect BandRect() const;
    // The x of a marker's place on the track (the centre of its picture).
    int MarkerX(int nMarker) const;

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    int FractionX(float fFraction) const;

    int m_nLodCount = 0;
    QStringList m_labels;
    std::vector<int> m_vMarkers;
    std::vector<float> m_vFractions; // position / LOD count, or the drag place
    bool m_bDragging = false;
    int m_nHovered = -1;
    bool m_bUniformImage = false;
    bool m_bMixed = false;
    QPixmap m_aImages[IMAGE_COUNT];
};
