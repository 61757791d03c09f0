#pragma once

#include <QObject>

class C3dDisplaySystem;
class CTreeWindowCameras;
class CTreeModel;
class TreeWindowCommandHost;
class TreeWindowFocusMode;
class TreeWindowSettings;
class ZelPropertyContainer;

// The tree window's camera and navigation slots: zoom, the transform tool,
// cameras, navigation schemes, layout, viewports, selection style and the
// focus modes. Slots sent by a QAction read its data; called otherwise they
// take their default.
class CTreeWindowNavigation : public QObject
{
    Q_OBJECT

public:
    // properties: the window's own, updated after a slot sets one of them.
    CTreeWindowNavigation(CTreeModel& model, C3dDisplaySystem& display, const TreeWindowSettings& settings,
                          ZelPropertyContainer& properties, TreeWindowCommandHost& host, TreeWindowFocusMode& focus,
                          CTreeWindowCameras& cameras);

public slots:
    void SlotZoomAll();
    void SlotZoomSelected();
    void SlotZoomResult();
    void SlotZoomSmart();
    void SlotSelect();
    void SlotTranslate();
    void SlotRotate();
    void SlotScale();
    void SlotCamera();
    void SlotNavigation();
    void SlotLayout();
    void SlotViewport();
    void SlotSelectionStyleResult();
    void SlotNavigationFocus();
    void SlotComputeFocus();
    void SlotEndComputeFocus();

private:
    void SetModeProperty(int nMode);

    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    ZelPropertyContainer& m_properties;
    TreeWindowCommandHost& m_host;
    TreeWindowFocusMode& m_focus;
    CTreeWindowCameras& m_cameras;
};
