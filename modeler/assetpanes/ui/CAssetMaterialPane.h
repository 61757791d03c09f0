#pragma once

#include "assetpanes/ui/CAssetPane.h"
#include "assets/SMaterialAsset.h"

#include <QColor>
#include <QString>

class CColorButton;
class CDoubleSpinBox;
class CNoWheelComboBox;
class COpenGLPushButton;
class COptimalMeshDialog;
class CPropertyContainerWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The materials of the bound model: five texture layers (a button each, the
// checked one shown below with its file, size and preview), the compiler
// usage, user data, normal-map settings, branch-intersection blending,
// unwrap scale and colour adjustment. Materials are added from image files
// with the companion images beside them, from files dropped on the pane, and
// a cutout mesh can be generated from the diffuse alpha. The colour-set row,
// the substance controls and the customer group are carried hidden.
class CAssetMaterialPane : public CAssetPane
{
    Q_OBJECT
public:
    static const int kLayerCount = SMaterialAsset::NUM_TEXTURE_LAYERS;

    explicit CAssetMaterialPane(QWidget* pParent);
    ~CAssetMaterialPane() override;

    void SetModel(CTreeModel* pModel) override;
    // The idle pass's refresh: the preview repaints, then the pane refreshes.
    void RefreshFromIdle();
    // bRebuild: the substance panel is rebuilt; otherwise its values follow,
    // and only while it is shown.
    void RefreshSubstancePanel(bool bRebuild);
    void ClearSubstancePanel();
    // The exported record becomes the clipboard.
    void SetClipboardMaterial(const SMaterialAsset& material);
    // The record's settings and layers onto the material being edited (a
    // material export's images), as one undo step; nothing without one.
    void TakeMaterial(const SMaterialAsset& material);
    const SMaterialAsset& GetClipboard() const { return m_clipboard; }

    // The checked layer button's layer (0 to 4).
    int CurrentLayer() const;
    QPushButton* GetLayerButton(int nLayer) const { return m_apLayerButtons[nLayer]; }
    // The channel menu of the size button, for the current layer; the
    // caller runs and deletes it.
    QMenu* CreateChannelMenu();

    // The layer table: the button's text and tooltip, the group title and the
    // preview's channel mode.
    static const char* LayerButtonText(int nLayer);
    static const char* LayerTitle(int nLayer);
    static int LayerChannels(int nLayer);

public Q_SLOTS:
    void AddSpecial() override;
    void slotChangeTexture(bool bChecked);
    void Browse();
    void Reload();
    void Filename();
    void Enabled(bool bEnabled);
    void UserData();
    void Usage(int nRow);
    void ColorSet(int nRow);
    void GenerateMesh();
    void DimensionsPressed();
    void SlotGotoColorSet();
    void BlendBranchIntersectionsToggled(bool bOn);
    void SubstanceComboChanged(int nRow);
    void InvertGreenChannel(bool bOn);
    void Substancify();
    void ColorAdjustmentToggled(bool bOn);
    void ColorAdjustmentDiffusePressed();
    void ColorAdjustmentDiffuseChanged(QColor cColor);
    void ColorAdjustmentDiffusePasted(QColor cColor);
    void ColorAdjustmentDetailPressed();
    void ColorAdjustmentDetailChanged(QColor cColor);
    void ColorAdjustmentDetailPasted(QColor cColor);
    void TelvonBrowseShader() {}
    void TelvonShaderFilename() {}

Q_SIGNALS:
    // Every open model lets go of the file's images and loads it again (the
    // main window's texture reload).
    void ReloadTextureRequested(const QString& strFile);

protected:
    void LoadFields(int nIndex) override;
    void ClearFields() override;
    void CopyToClipboard(int nIndex) override;
    std::string GetClipboardName() const override { return m_clipboard.Name; }
    void PasteOnto(int nIndex) override;
    void SetUpFromFile(int nIndex, const std::string& strPath) override;
    void PreviewMade() override;
    // Only with a material to show: a GL view makes the whole window draw
    // through GL.
    bool WantsPreview() const override { return Current() != nullptr; }
    void resizeEvent(QResizeEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void BuildRows();
    QWidget* BuildLayerGroup(QWidget* pContents);
    void BuildSettingGroups(QWidget* pContents);
    void Connect();
    SMaterialAsset* Current() const;
    // The layer section from the material (null: cleared).
    void ShowLayers(SMaterialAsset* pMaterial);
    // The file onto the layer: the layer reloads, the model's lists follow.
    void AssignLayerFile(SMaterialAsset& material, int nLayer, const std::string& strFile);
    // Drop targets: the layer of the button or the preview under the point, else -1.
    int LayerAt(const QPoint& point) const;
    void ColorPressed(CColorButton* pButton, const char* pField, const char* pSlot);
    void ColorChanged(CColorButton* pButton, uint32_t SMaterialAsset::*pField, const QColor& cColor);
    void ColorPasted(CColorButton* pButton, uint32_t SMaterialAsset::*pField, const QColor& cColor);
    void TexturesChanged();
    void MaterialsChanged();
    void RequestRedraw();
    void RequestViewUpdate();

    SMaterialAsset m_clipboard;
    bool m_bColorUndoPending = false;
    COptimalMeshDialog* m_pOptimalMeshDialog = nullptr;
    // The library the dialog was made with (it writes meshes through it).
    CAssets* m_pDialogAssets = nullptr;

    QLabel* m_pwColorSetLabel = nullptr;
    CNoWheelComboBox* m_pwColorSet = nullptr;
    QPushButton* m_pwGotoColorSet = nullptr;
    QGroupBox* m_pwTexturesGroup = nullptr;
    QPushButton* m_apLayerButtons[kLayerCount] = {};
    // The same buttons with their thumbnails; none where GL cannot show
    // (the plain buttons stand alone there).
    COpenGLPushButton* m_apThumbnailButtons[kLayerCount] = {};
    QGroupBox* m_pwPreviewGroupBox = nullptr;
    QComboBox* m_pwSubstanceCombo = nullptr;
    QLineEdit* m_pwFilename = nullptr;
    QPushButton* m_pwBrowse = nullptr;
    QPushButton* m_pwReload = nullptr;
    QCheckBox* m_pwEnabled = nullptr;
    QPushButton* m_pwDimensions = nullptr;
    QPushButton* m_pwGenerateMesh = nullptr;
    QPushButton* m_pwSubstancify = nullptr;
    CPropertyContainerWidget* m_pwSubstanceProperties = nullptr;
    CDoubleSpinBox* m_pwSmoothing = nullptr;
    QCheckBox* m_pwInvertGreenChannel = nullptr;
    CNoWheelComboBox* m_pwUsage = nullptr;
    QLineEdit* m_pwUserData = nullptr;
    QGroupBox* m_pwBranchIntersectionBlending = nullptr;
    QLabel* m_pwBranchIntersectionWeightLabel = nullptr;
    CDoubleSpinBox* m_pwBranchIntersectionWeight = nullptr;
    QGroupBox* m_pwUnwrappedGroupBox = nullptr;
    CDoubleSpinBox* m_pwUnwrapScale = nullptr;
    QGroupBox* m_pwColorAdjustment = nullptr;
    QLabel* m_apColorAdjustLabels[4] = {};
    CColorButton* m_pwColorAdjustmentDiffuse = nullptr;
    CColorButton* m_pwColorAdjustmentDetail = nullptr;
    CDoubleSpinBox* m_pwColorAdjustmentAmountDiffuse = nullptr;
    CDoubleSpinBox* m_pwColorAdjustmentAmountDetail = nullptr;
    QGroupBox* m_pwTelvonGroup = nullptr;
};
