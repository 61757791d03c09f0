#pragma once

#include "CEditorHost.h"
#include "ModelerEditorRequests.h"

class CMainWindowHelp;
class CMiniColorDialog;
class CSplineEditorDialog;
class DocumentCommandTarget;
class EditorCommandTarget;
class ZelSysApp;
struct SAppPreferences;

// The Modeler's answers to the shared editor widgets, installed by a shown
// main window: the shared colour picker and curve editor, the active tree
// window's model (node and control-point rows, asset lists, the group
// clipboard, the force-name link of curve rows), the help pages and the
// window's commands.
class CModelerEditorHost : public CEditorHost, public ModelerEditorRequests
{
public:
    struct SParts
    {
        // The picker's and the curve editor's parent.
        QWidget* pWindow = nullptr;
        ZelSysApp* pApp = nullptr;
        DocumentCommandTarget* pDocuments = nullptr;
        SAppPreferences* pPreferences = nullptr;
        CMainWindowHelp* pHelp = nullptr;
        EditorCommandTarget* pCommands = nullptr;
    };
    explicit CModelerEditorHost(const SParts& parts);

    EProgram GetProgram() const override { return EProgram::Modeler; }
    // The one shared colour picker, made at the first call.
    void OpenColorDialog(const QString& strTitle, const QColor& cColor, QObject* pReceiver, const char* pSlot,
                         const QPoint& ptScreen) override;
    void DetachColorDialog(QObject* pReceiver, const char* pSlot) override;
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strStartFile) override;
    // The wiki page of the object's kind at the group's anchor.
    void ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel) override;
    // The group clipboard onto the selection of the active model.
    bool PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly) override;
    bool IsAnimateScrolling() const override;
    void StoreGroupStacking(bool bStacking) override;
    ModelerEditorRequests* GetModelerRequests() override { return this; }

    // --- ModelerEditorRequests ---
    // While the active model degrades during a drag, curve edits do not
    // recompute.
    bool ForbidsCurveEditCompute(ZelProperty* pProperty) const override;
    // The one shared curve editor window, made at the first call.
    void OpenCurveEditor(const std::vector<ZelProperty*>& properties, int nMode, const QPoint& ptScreen,
                         float fMinimum, float fMaximum) override;
    CSplineEditorDialog* GetCurveEditor() const { return m_pCurveEditor; }
    // The requests below act on the active tree window's model and do
    // nothing (or answer none) without one.
    bool IsNode(const ZelPropertyContainer* pObject) const override;
    std::vector<int> GetMaterialIds() const override;
    std::vector<int> GetMeshIds() const override;
    void ImportMaterialAsset() override;
    void AddMeshAsset() override;
    void ShowAsset(int nKind, int nValue, bool bIsIndex) override;
    void slotPreferences(int nPage) override;
    void OpenHelpPage(const QString& strKey) override;
    void OpenUrl(const QString& strUrl) override;
    void OpenSampleTree() override;
    void SelectTreeGenerator() override;
    void SelectWindObject() override;
    void RunWindWizard() override;
    // New seeds for every generator, after the node-edit loss question.
    void RandomizeSeeds() override;
    bool IsControlPoint(const ZelPropertyContainer* pObject) const override;
    void SelectForceByName(ZelPropertyContainer* pObject, const QString& strLabel) override;

private:
    SParts m_parts;
    CSplineEditorDialog* m_pCurveEditor = nullptr;
    CMiniColorDialog* m_pColorDialog = nullptr;
};
