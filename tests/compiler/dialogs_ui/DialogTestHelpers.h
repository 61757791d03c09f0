#pragma once

// Mouse input for the shader slider and the trees the LOD dialogs edit.

#include "dialogs/CShaderSlider.h"
#include "settings/CSettingsTree.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>
#include <vector>

inline void SendMouse(QWidget& widget, QEvent::Type eType, QPoint point, Qt::MouseButton eButton,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(eType, QPointF(point), widget.mapToGlobal(QPointF(point)), eButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The band's centre row: where markers are grabbed.
inline int BandCentre(const CShaderSlider& slider)
{
    const QRect track = slider.TrackRect();
    return (track.top() + track.bottom()) / 2;
}

// Hovers at x, presses the left button, moves to toX and releases there.
inline void Drag(CShaderSlider& slider, int nFromX, int nToX)
{
    const int nY = BandCentre(slider);
    SendMouse(slider, QEvent::MouseMove, QPoint(nFromX, nY), Qt::NoButton, Qt::NoButton);
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(nFromX, nY), Qt::LeftButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, QPoint(nToX, nY), Qt::NoButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(nToX, nY), Qt::LeftButton, Qt::NoButton);
}

// A left click on the track where no marker is.
inline void ClickAwayFromMarkers(CShaderSlider& slider)
{
    const QPoint point(slider.width() - 2, 2);
    SendMouse(slider, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
    SendMouse(slider, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
}

inline std::vector<int> Markers(const CShaderSlider& slider)
{
    std::vector<int> vMarkers;
    slider.GetMarkers(vMarkers);
    return vMarkers;
}

// A loaded-looking tree: nLods empty LODs, one colour set using specular and
// transmission and culling back faces, no materials yet.
inline std::unique_ptr<CSettingsTree> NewTree(const char* pName, int nLods)
{
    std::unique_ptr<CSettingsTree> pTree = std::make_unique<CSettingsTree>();
    pTree->SetName(pName);
    // The first update (its model load finds no file) runs before the
    // record is filled by hand.
    pTree->UpdateProperties();
    SCompilerTreeRecord& record = pTree->GetRecord();
    record.m_vLods.resize(static_cast<size_t>(nLods));
    record.m_vColorSets.resize(1);
    record.m_vColorSets[0].m_nCulling = 1;
    return pTree;
}

// A used material with every effect available and nLods default records.
inline SCompilerMaterial FullMaterial(const char* pName, int nLods)
{
    SCompilerMaterial material;
    material.m_strName = pName;
    material.SetFlag(SCompilerMaterial::kFlagUsed, true);
    material.SetFlag(SCompilerMaterial::kFlagBlendBranchIntersections, true);
    material.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL] = "/t/detail.png";
    material.m_vEffectLods.assign(static_cast<size_t>(nLods), SEffectLod::Default());
    return material;
}
