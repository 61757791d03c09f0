#pragma once

#include "../../../document/ModelFileFixture.h"

#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowProperties.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "treewindow/ui/CTreeWindow.h"

#include "ZelProperty.h"
#include "ZelQtImage.h"

#include <string>
#include <vector>

// The main window as a tree window meets it: what was asked is recorded.
class RecordingTreeWindowShell : public CTreeWindowShell
{
public:
    void ResetPropertyBar() override { ++m_nPropertyBarResets; }
    std::string GetOpenFileName(const std::string& strCaption, const std::string& strFilter) override
    {
        m_vCaptions.push_back(strCaption);
        m_vFilters.push_back(strFilter);
        return m_strAnswer;
    }
    void StepTimeline(int nFrames) override { m_vTimelineSteps.push_back(nFrames); }
    void RefreshTimeline() override { ++m_nTimelineRefreshes; }

    int m_nPropertyBarResets = 0;
    std::vector<int> m_vTimelineSteps;
    int m_nTimelineRefreshes = 0;
    std::vector<std::string> m_vCaptions;
    std::vector<std::string> m_vFilters;
    std::string m_strAnswer;
};

// The application as the tree window asks it: the gradient preference,
// the property bar, the timeline, the programs' image loader and paths
// written as they are.
class TreeWindowHostApp : public DocumentHostApp
{
public:
    TreeWindowHostApp()
    {
        m_fnMakeRelativePath = [](const char* pPath) { return std::string(pPath); };
        m_fnMakeAbsolutePath = [](const char* pPath) { return std::string(pPath); };
    }
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override
    {
        return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
    }
    bool IsGradientBackground() override { return m_bGradientBackground; }
    void ShowWindowProperties() override { ++m_nShowWindowProperties; }

    bool m_bGradientBackground = false;
    int m_nShowWindowProperties = 0;
};

// A window whose ribbon refreshes are counted and whose loading flag the
// test sets.
class TestTreeWindow : public CTreeWindow
{
public:
    using CTreeWindow::CTreeWindow;
    void RefreshToolbarState() override { ++m_nToolbarRefreshes; }
    void SetLoading(bool bLoading) { m_bLoading = bLoading; }

    int m_nToolbarRefreshes = 0;
};

inline bool IsEditable(const ZelProperty* pProperty)
{
    return (pProperty->GetFlags() & ZelProperty::kFlagEnabled) != 0;
}

// A small tree: one spine generator on the tree's root generator, computed.
inline CGenerator* AddFixtureTrunk(CTreeModel& model)
{
    CGenerator* pTrunk = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    pTrunk->SetName("Trunk");
    pTrunk->SetLevel(1);
    CreateLink(&model, model.GetTreeGenerator(), pTrunk);
    model.GetCompute().Compute();
    return pTrunk;
}
