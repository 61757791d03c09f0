#pragma once

#include "assetpanes/ui/CAssetPane.h"
#include "assets/SMeshAsset.h"
#include "assetpanes/ui/CCMyLineEditBuddy.h"

class CDoubleSpinBox;
class CGenerationEditor;
class CMyLineEdit;
class CNoWheelComboBox;
class COpenGLPreview;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The mesh assets of the bound model: the files of the three levels of
// detail, the processing applied when they are read, wind and ripple axes,
// collection and proxy-collision settings, and a preview of the chosen
// level with its counts. Adding one mesh through the add button can put it
// to use at once through the mesh wizard.
class CAssetMeshPane : public CAssetPane, public CCMyLineEditBuddy
{
    Q_OBJECT
public:
    explicit CAssetMeshPane(QWidget* pParent);
    ~CAssetMeshPane() override;

    const SMeshAsset& GetClipboard() const { return m_clipboard; }
    // The add button offers the mesh wizard after adding one mesh; set by
    // the main window's import commands, set again after each wizard.
    void SetOfferMeshWizard(bool bOffer) { m_bOfferMeshWizard = bOffer; }
    bool GetOfferMeshWizard() const { return m_bOfferMeshWizard; }
    // The main window's generation editor: the wizard's Zone is linked and
    // arranged through it when it shows the pane's model.
    void SetGenerationEditor(CGenerationEditor* pEditor) { m_pGenerationEditor = pEditor; }
    // The idle pass's refresh; bRebuild rebuilds the preview's geometry.
    void IdleRefresh(bool bRebuild);
    // The level the preview shows (0 to 2).
    int GetShownLod() const { return m_nLod; }
    // The file field of the level: its object name carries the file mark.
    CMyLineEdit* GetFilenameField(int nLod) const { return m_apFilename[nLod]; }
    QPushButton* GetReloadButton(int nLod) const { return m_apReload[nLod]; }

    // A file field gained the focus: the preview follows its level.
    void OnLineEditFocusIn(QLineEdit* pLineEdit) override;

public Q_SLOTS:
    void AddSpecial() override;
    void Browse();
    void Reload();
    void Embed(bool bEmbed);
    void FixWinding(bool bFix);
    void FlipNormals(bool bFlip);
    void Filename();
    void CollisionScaleStartScroll();
    void WeightStartScroll();
    void CollisionScaleChanged(double dValue);
    void WeightChanged(double dValue);
    void CollisionScaleDone();
    void WeightDone();
    void FlipChange(int nRow);
    void OrientChange(int nRow);
    void WindChange(int nRow);
    void RippleChange(int nRow);
    void LodIndexChanged(int nLod);
    void Unitize(bool bUnitize);
    void Export();
    void SlotCollection(bool bCollection);
    void SlotSpineStyle(int nRow);
    void SlotPivotStyle(int nRow);
    void SlotAlignmentHelp(bool bShow);
    // Reads every level again from the names in the fields (embedding off).
    void UnembedReload();

protected:
    void LoadFields(int nIndex) override;
    void ClearFields() override;
    void CopyToClipboard(int nIndex) override;
    std::string GetClipboardName() const override { return m_clipboard.Name; }
    void PasteOnto(int nIndex) override;
    void SetUpFromFile(int nIndex, const std::string& strPath) override;
    const char* GetFileFilter() const override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void PreviewMade() override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void BuildRows();
    void BuildGeometryBox(QWidget* pContents);
    void BuildMiddleRow(QWidget* pContents);
    void BuildLodBox(QWidget* pContents);
    // Caption, file field, "...", reload and export of the level.
    void AddFileRow(int nLod, QWidget* pOwner, QHBoxLayout* pRow);
    void Connect();
    SMeshAsset* Current() const;
    // The level shown by the preview and counted.
    void ShowLod(int nLod);
    void ShowCounts(const SMeshAsset& mesh, int nLod);
    // The file field's mark of a level whose geometry did not come from its file.
    void MarkField(int nLod, const SMeshAsset* pMesh);
    // Reads every level, refreshes, the model's lists follow.
    void ReloadAll(SMeshAsset& mesh);
    // The floating boxes on the title lines of their group boxes.
    void PlaceFloatingBoxes();
    void RunMeshWizard(int nAdded);

    SMeshAsset m_clipboard;
    bool m_bOfferMeshWizard = true;
    // Not owned: the main window's dock keeps it while the pane lives.
    CGenerationEditor* m_pGenerationEditor = nullptr;
    int m_nLod = 0;

    QGroupBox* m_pwGeometryGroupBox = nullptr;
    QGroupBox* m_pwLodGeometry = nullptr;
    QGroupBox* m_pwCollectionGroupBox = nullptr;
    CMyLineEdit* m_apFilename[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_apBrowse[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_apReload[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_apExport[3] = {nullptr, nullptr, nullptr};
    QLabel* m_apLodLabel[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_pwEmbed = nullptr;
    QCheckBox* m_pwUnitize = nullptr;
    QCheckBox* m_pwFlipNormals = nullptr;
    QCheckBox* m_pwFixWinding = nullptr;
    CNoWheelComboBox* m_pwOrient = nullptr;
    CNoWheelComboBox* m_pwFlip = nullptr;
    QLabel* m_apProcessingLabel[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* m_pwSpineLabel = nullptr;
    QLabel* m_pwPivotLabel = nullptr;
    QComboBox* m_pwSpineCollectionStyle = nullptr;
    QComboBox* m_pwPivotStyle = nullptr;
    CNoWheelComboBox* m_pwWind = nullptr;
    CNoWheelComboBox* m_pwRipple = nullptr;
    CDoubleSpinBox* m_pwCollisionScale = nullptr;
    CDoubleSpinBox* m_pwWeight = nullptr;
    QVBoxLayout* m_pPreviewBox = nullptr;
    QComboBox* m_pwLodCombo = nullptr;
    QCheckBox* m_pwShowAlignmentHelp = nullptr;
    QLabel* m_pwVertices = nullptr;
    QLabel* m_pwTriangles = nullptr;
};
