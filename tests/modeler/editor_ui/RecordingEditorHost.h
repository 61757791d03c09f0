/*
 * Stands in for the program behind the shared editor widgets, so a test can drive them without a
 * real one. The constructor installs the object as the host and the destructor installs null.
 * Requests from the widgets are appended to public vectors in call order, and questions are
 * answered from public fields that the test sets beforehand. Opening a colour dialog also makes
 * the given slot the single connected one, and SendColor then plays the picker by calling it
 * unless it has been detached. The recorded pointers are not owned, so their objects must outlive
 * any use of them.
 */
#pragma once

#include "CEditorHost.h"
#include "ModelerEditorRequests.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A test host for the shared editor widgets: installed while it lives,
// records what the widgets ask of the program and answers from fields.
class RecordingEditorHost : public CEditorHost, public ModelerEditorRequests
{
public:
    struct ColorDialogOpening
    {
        QString m_strTitle;
        QColor m_cColor;
        QObject* m_pReceiver;
        std::string m_strSlot;
    };
    struct Paste
    {
        std::string m_strGroup;
        ZelProperty* m_pTarget;
        bool m_bTestOnly;
    };

    RecordingEditorHost() { Install(this); }
    // Installs null rather than an earlier host, so the lifetimes of two hosts should not overlap.
    ~RecordingEditorHost() override { Install(nullptr); }

    EProgram GetProgram() const override { return m_eProgram; }
    // As the programs do: the Compiler has none of the Modeler's requests.
    ModelerEditorRequests* GetModelerRequests() override
    {
        // The program is read on each call, so a test can switch m_eProgram while widgets exist.
        return m_eProgram == EProgram::Modeler ? this : nullptr;
    }
    void OpenColorDialog(const QString& strTitle, const QColor& cColor, QObject* pReceiver, const char* pSlot,
                         const QPoint&) override
    {
        m_vColorDialogs.push_back({strTitle, cColor, pReceiver, pSlot});
        // One opening serves one slot, as the picker's does.
        m_vConnected = {{pReceiver, pSlot}};
    }
    void DetachColorDialog(QObject* pReceiver, const char* pSlot) override
    {
        // The call is recorded even when nothing matches; the removal then leaves m_vConnected as
        // it was. A match needs the same receiver and the same slot text, compared as a string and
        // not by address.
        m_vDetached.emplace_back(pReceiver, pSlot);
        m_vConnected.erase(std::remove(m_vConnected.begin(), m_vConnected.end(),
                                       std::pair<QObject*, std::string>(pReceiver, pSlot)),
                           m_vConnected.end());
    }
    // The picker sets a colour: every slot still connected hears it.
    void SendColor(const QColor& cColor)
    {
        // The loop runs over a copy because a called slot may open or detach a dialog, which
        // changes m_vConnected and would invalidate the iteration.
        for (const auto& [pReceiver, strSlot] : std::vector<std::pair<QObject*, std::string>>(m_vConnected))
        {
            // The signature after its SLOT() code, without the argument list.
            const std::string strName = strSlot.substr(1, strSlot.find('(') - 1);
            // For "1SetColor(QColor)" the bracket is at index 9, so the eight characters from
            // index 1 give "SetColor", the bare name invokeMethod expects. The direct connection
            // runs the slot before SendColor returns, so a test can check its effect on the next
            // line.
            QMetaObject::invokeMethod(pReceiver, strName.c_str(), Qt::DirectConnection, Q_ARG(QColor, cColor));
        }
    }
    QString GetOpenFileName(QWidget*, const QString&, const QString& strFilter, const QString& strStart) override
    {
        // Filter and start are joined by a bar, so one comparison checks both.
        m_vFileRequests.push_back(strFilter + "|" + strStart);
        return m_strOpenFileAnswer;
    }
    void ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel) override
    {
        m_vHelp.emplace_back(pContainer, strLabel);
    }
    bool PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly) override
    {
        // Test-only calls are recorded as well and get the same answer as real ones.
        m_vPastes.push_back({strGroup, pTarget, bTestOnly});
        return m_bPasteAnswer;
    }
    bool IsAnimateScrolling() const override { return m_bAnimateScrolling; }
    bool IsNode(const ZelPropertyContainer* pObject) const override
    {
        return std::find(m_nodes.begin(), m_nodes.end(), pObject) != m_nodes.end();
    }
    std::vector<int> GetMaterialIds() const override { return m_materials; }
    std::vector<int> GetMeshIds() const override { return m_meshes; }
    // Adds m_nImportedId when set, else is cancelled.
    void ImportMaterialAsset() override { Import(m_materials); }
    void AddMeshAsset() override { Import(m_meshes); }
    void ShowAsset(int nKind, int nId, bool) override { m_vShownAssets.emplace_back(nKind, nId); }
    bool ForbidsCurveEditCompute(ZelProperty*) const override { return m_bForbidCurveEditCompute; }
    void OpenCurveEditor(const std::vector<ZelProperty*>& properties, int nMode, const QPoint&, float, float) override
    {
        m_vCurveEditorOpenings.emplace_back(properties, nMode);
    }
    void SelectForceByName(ZelPropertyContainer* pObject, const QString& strLabel) override
    {
        m_vForceSelections.emplace_back(pObject, strLabel);
    }
    // The property bar's requests, as text.
    void slotPreferences(int nPage) override { m_vRequests.push_back(QString("preferences %1").arg(nPage)); }
    void OpenHelpPage(const QString& strKey) override { m_vRequests.push_back("help " + strKey); }
    void OpenUrl(const QString& strUrl) override { m_vRequests.push_back("url " + strUrl); }
    void OpenSampleTree() override { m_vRequests.push_back("sample tree"); }
    void SelectTreeGenerator() override { m_vRequests.push_back("select tree generator"); }
    void SelectWindObject() override { m_vRequests.push_back("select wind"); }
    void RunWindWizard() override { m_vRequests.push_back("wind wizard"); }
    void RandomizeSeeds() override { m_vRequests.push_back("randomize"); }
    bool IsControlPoint(const ZelPropertyContainer* pObject) const override
    {
        return m_controlPoints.count(pObject) != 0;
    }
    void StoreGroupStacking(bool bStacking) override { m_vStoredStacking.push_back(bStacking); }

    EProgram m_eProgram = EProgram::Modeler;
    bool m_bAnimateScrolling = false;
    bool m_bPasteAnswer = false;
    bool m_bForbidCurveEditCompute = false;
    QString m_strOpenFileAnswer;
    std::vector<ColorDialogOpening> m_vColorDialogs;
    std::vector<std::pair<QObject*, std::string>> m_vDetached;
    std::vector<std::pair<QObject*, std::string>> m_vConnected;
    std::vector<QString> m_vFileRequests;
    std::vector<std::pair<ZelPropertyContainer*, QString>> m_vHelp;
    std::vector<Paste> m_vPastes;
    std::vector<const ZelPropertyContainer*> m_nodes;
    std::vector<int> m_materials;
    std::vector<int> m_meshes;
    int m_nImportedId = 0;
    // Counts material and mesh imports together, cancelled ones included.
    int m_nImports = 0;
    std::vector<std::pair<int, int>> m_vShownAssets;
    std::vector<std::pair<std::vector<ZelProperty*>, int>> m_vCurveEditorOpenings;
    std::vector<std::pair<ZelPropertyContainer*, QString>> m_vForceSelections;
    std::vector<QString> m_vRequests;
    std::set<const ZelPropertyContainer*> m_controlPoints;
    std::vector<bool> m_vStoredStacking;

private:
    // Appends to the list that GetMaterialIds or GetMeshIds answers from, so a widget that asks
    // again after the import sees the new id.
    void Import(std::vector<int>& ids)
    {
        ++m_nImports;
        if (m_nImportedId != 0)
            ids.push_back(m_nImportedId);
    }
};
