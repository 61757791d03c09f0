#pragma once

#include "RecordingEditorHost.h"

#include <QString>

#include <set>
#include <vector>

// The recording host with the property bar's requests to the program.
class BarTestHost : public RecordingEditorHost
{
public:
    void slotPreferences(int nPage) override { m_vRequests.push_back(QString("preferences %1").arg(nPage)); }
    void OpenHelpPage(const QString& strKey) override { m_vRequests.push_back("help " + strKey); }
    void OpenUrl(const QString& strUrl) override { m_vRequests.push_back("url " + strUrl); }
    void OpenSampleTree() override { m_vRequests.push_back("sample tree"); }
    void SelectTreeGenerator() override { m_vRequests.push_back("select tree generator"); }
    void SelectWindObject() override { m_vRequests.push_back("select wind"); }
    void RunWindWizard() override { m_vRequests.push_back("wind wizard"); }
    void RandomizeSeeds() override { m_vRequests.push_back("randomize"); }
    bool IsControlPoint(const ZelPropertyContainer* pObject) const override { return m_controlPoints.count(pObject) != 0; }
    void StoreGroupStacking(bool bStacking) override { m_vStoredStacking.push_back(bStacking); }

    std::vector<QString> m_vRequests;
    std::set<const ZelPropertyContainer*> m_controlPoints;
    std::vector<bool> m_vStoredStacking;
};
