#pragma once

#include "ZelBase.h"
#include "compile/CCompileView.h"

#include <QWidget>

#include <memory>

class CAtlasView;
class CCompileRenderer;
class CCompileState;
class CSettingsAtlas;
class QCheckBox;
class QComboBox;
class QResizeEvent;
class QToolBar;
class QToolButton;

// The Compiler's atlas pane: a toolbar (merge box, alpha display, cutout
// display button with its menu, scale warnings, zoom box) above the atlas
// view. It holds the shown atlas, so deleting the atlas detaches it, and
// owns the render context the atlas compiles run in for its whole life. The
// interactive compile asks it which atlas it shows.
class CAtlasPane : public QWidget, public ZelBase, public CCompileView
{
    Q_OBJECT

public:
    // The atlas compiles of the view and of the pane's renderer report to
    // the state and stop on its cancel flag.
    explicit CAtlasPane(CCompileState& state, QWidget* pParent = nullptr);
    ~CAtlasPane() override;

    // Attaches the pane and the view; attaching the shown atlas again only
    // resyncs the merge box and the layer.
    void SetAtlas(CSettingsAtlas* pAtlas);
    CSettingsAtlas* GetAtlas() const { return m_pAtlas; }
    const CSettingsAtlas* GetShownAtlas() const override { return m_pAtlas; }
    // The view's zoom percentage, whole, into the zoom box.
    void UpdateZoomText();
    void OnHeldObjectDeleted(ZelBase* pObject) override;

    CAtlasView* GetView() const { return m_pView; }
    // The renderer in the render context every atlas compile of the view
    // and of the interactive compile runs in, made on first use; none when
    // no GL context could be made (then nothing compiles from the view).
    CCompileRenderer* GetRenderer() override;

public slots:
    void ChannelChange(int iIndex);
    void ShowAlpha(bool bShow);
    void ShowScaleWarnings(bool bShow);
    void MergeChange(int iState);
    void SlotCutout();
    void SlotCutoutMenu();
    void ZoomChange(const QString& strZoom);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QString IconFolder(const char* pSubFolder) const;

    QToolBar* m_pToolBar = nullptr;
    CAtlasView* m_pView = nullptr;
    QComboBox* m_pZoomBox = nullptr;
    QCheckBox* m_pMergeBox = nullptr;
    QToolButton* m_pCutoutButton = nullptr;
    // Set while the toolbar is built or synced, so its slots do nothing.
    bool m_bUpdating = true;
    CSettingsAtlas* m_pAtlas = nullptr; // held, not owned
    CCompileState& m_state;
    std::unique_ptr<CCompileRenderer> m_pRenderer;
    bool m_bRendererTried = false;
};
