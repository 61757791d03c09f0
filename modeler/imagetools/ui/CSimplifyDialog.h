#pragma once

#include "ZelBox.h"
#include "imagetools/SimplifyShotRecord.h"
#include "model/DrawStatistics.h"
#include "node/RandomStream.h"
#include "node/TreeStatistics.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CDoubleSpinBox;
class CGenerator;
class CTreeDocument;
class CTreeModel;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMessageBox;
class QPushButton;
class SimplifyShotRenderer;

// The simplify tool: the user lines up shots of the selected generator's
// nodes; OK renders each into image files that become materials and card
// meshes, and a frond generator made from a shipped template replaces the
// selected generator below its parent.
class CSimplifyDialog : public QDialog
{
    Q_OBJECT

public:
    // Boxes and the folder question go through these, so that tests answer them.
    using MessageRunner = std::function<int(QMessageBox&)>;
    using FolderChooser = std::function<QString()>;
    struct Hooks
    {
        MessageRunner m_fnRunMessage;   // default: the box's exec
        FolderChooser m_fnChooseFolder; // default: the folder dialog
    };

    // The shot view: pRenderer drives it (not owned); pWidget, when given,
    // takes the place of the placeholder in the Editor group.
    CSimplifyDialog(CGenerator& source, CTreeDocument& document, SimplifyShotRenderer* pRenderer,
                    QWidget* pRendererWidget, Hooks hooks = Hooks(), QWidget* pParent = nullptr);
    ~CSimplifyDialog() override;

    // An output folder exists: the dialog may be shown.
    bool IsReady() const { return m_bReady; }
    const std::string& GetOutputFolder() const { return m_strOutputFolder; }
    // Puts the real shot view in place of the placeholder (owned from then on).
    void SetShotMakerWidget(QWidget* pWidget);
    QWidget* GetShotMakerWidget() const { return m_pShotMaker; }

    // Every generator gets back the hidden state cached at opening, and every
    // node shows again.
    void RestoreHiddenStates();
    // The results box after an accepted run.
    void ShowSummary();
    std::string MakeSummaryText() const;

    // The settings keys, read when present at opening, written by OK.
    void LoadSettings();
    void SaveSettings() const;

    const std::vector<SimplifyShotRecord>& GetShotRecords() const { return m_vShots; }
    int GetCurrentNodeIndex() const { return m_nCurrentNode; }
    int GetCurrentShotIndex() const { return m_nCurrentShot; }
    void StoreCurrentShot();
    // Shows node i of the source generator, isolated; with bRedraw the view refits.
    void ShowSourceNode(int nIndex, bool bRedraw);
    // The files and folders the last OK wrote.
    const std::vector<std::string>& GetWrittenFolders() const { return m_vWrittenFolders; }

    // Escape and the close box cancel as the Cancel button does.
    void reject() override { SlotCancel(); }

public slots:
    void SlotOK();
    void SlotCancel();
    void SlotRandomize();
    void SlotNext();
    void SlotPrevious();
    void ItemChanged(QListWidgetItem* pItem);
    void SlotSelectionChanged();
    void SlotGenerateMeshes(bool bOn);
    void SlotStartScroll();
    void SlotEndScroll();
    void SlotMeshValueChanged(double dValue);
    void SlotMeshValueDone();
    void SlotMeshTypeChanged(int nIndex);
    void SlotMeshCenterChanged(int nIndex);
    void SlotBranches(bool bOn);
    void SlotFronds(bool bOn);
    void SlotLeaves(bool bOn);
    void SlotAdd();
    void SlotRemove();

private:
    struct RenderedShot
    {
        std::string m_strBase;  // folder + "/" + entry text
        std::string m_strName;  // the entry text
        int m_nRecord;
    };

    // The form, built in this order: the Shots and Options groups, the
    // Editor group (shot view, Source Node and Cutout Mesh groups), the
    // layout with the buttons, the tab order and the connections.
    void BuildForm();
    QGroupBox* BuildShotsGroup();
    QGroupBox* BuildOptionsGroup();
    void BuildEditorGroup();
    QGroupBox* BuildSourceGroup();
    void BuildCutoutGroup();
    void LayOutForm(QGroupBox& shots, QGroupBox& options);
    void SetFormTabOrder();
    void ConnectForm();
    void ChooseOutputFolder();
    CutoutSettings GetSettings() const;
    void SetControlsFromSettings(const CutoutSettings& settings);
    void UpdateControls();
    void CutoutControlsChanged();
    void ApplyDrawFlags(bool bRedraw);
    void Browse(int nStep);
    int RunMessage(QMessageBox& box) const;
    void Warn(const char* pTitle, const QString& strText) const;

    // OK's parts (CSimplifyDialogApply.cpp).
    bool CheckBeforeRendering(const std::vector<QListWidgetItem*>& entries, std::string& strTemplate);
    // Renders every entry; false when it stopped (failure or cancel) after
    // deleting what it wrote.
    bool RenderShots(const std::vector<QListWidgetItem*>& entries, class PassProgress& progress,
                     std::vector<RenderedShot>& rendered);
    void DeleteWrittenFolders();
    // The Simplified folder this dialog made, when nothing was written into it.
    void RemoveEmptyOutputFolder();
    void ApplyShots(const std::vector<RenderedShot>& rendered, const std::string& strTemplate);
    void EndOK(bool bAccept);

    CGenerator& m_source;
    CTreeDocument& m_document;
    CTreeModel& m_model;
    SimplifyShotRenderer* m_pRenderer;
    Hooks m_hooks;
    RandomStream m_random;
    bool m_bFillingControls = false;
    bool m_bSpinning = false;
    bool m_bApplyingDrawFlags = false;
    int m_nBrowsePosition = 0;
    int m_nCurrentNode = 0;
    int m_nShotCounter = 0;
    bool m_bAdding = false;
    bool m_bRestoring = false;
    std::vector<SimplifyShotRecord> m_vShots;
    std::vector<CGenerator*> m_vGeneratorsAtOpening;
    TreeStatistics m_statisticsAtOpening;
    // What the shots' isolated draws overwrite; Cancel puts them back.
    DrawStatistics m_drawStatisticsAtOpening;
    ZelBox m_boundsAtOpening;
    int m_nCurrentShot = -1;
    std::string m_strOutputFolder;
    bool m_bCreatedOutputFolder = false;
    bool m_bReady = false;
    // A Resolution index from the settings that names no size; OK refuses it.
    int m_nUnusableResolution = -1;
    std::vector<std::string> m_vWrittenFolders;

    // The form.
    QListWidget* m_pwList = nullptr;
    QPushButton* m_pwAdd = nullptr;
    QPushButton* m_pwRemove = nullptr;
    QComboBox* m_pwResolution = nullptr;
    CDoubleSpinBox* m_pwNormalIntensity = nullptr;
    QCheckBox* m_pwBranches = nullptr;
    QCheckBox* m_pwFronds = nullptr;
    QCheckBox* m_pwLeaves = nullptr;
    QCheckBox* m_pwExtraMaps = nullptr;
    QCheckBox* m_pwCrossPieces = nullptr;
    QCheckBox* m_pwFoldMeshes = nullptr;
    QGroupBox* m_pwTextureMaps = nullptr;
    QWidget* m_pShotMaker = nullptr;
    QPushButton* m_pwRandomize = nullptr;
    QPushButton* m_pwPrevious = nullptr;
    QPushButton* m_pwNext = nullptr;
    QGroupBox* m_pwGenerateMeshes = nullptr;
    QComboBox* m_pwType = nullptr;
    QComboBox* m_pwAddCenter = nullptr;
    CDoubleSpinBox* m_pwCorners = nullptr;
    CDoubleSpinBox* m_pwWidthSteps = nullptr;
    CDoubleSpinBox* m_pwHeightSteps = nullptr;
    QDialogButtonBox* m_pwButtonBox = nullptr;
};
