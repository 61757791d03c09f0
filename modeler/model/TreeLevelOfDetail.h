#pragma once

#include <string>
#include <vector>

class CTreeModel;
class TreeRootSettings;
class ZelDisplaySystem;

// The level of detail the tree model draws: the level the view asks for (the
// slider's position, the share of the screen the tree covers, or the
// camera's distance, as the root settings' preview style says), the fade
// between two levels, and the check of the root settings' distances. The
// model makes one and hands it out (CTreeModel::GetLevelOfDetail); the
// settings are the root settings', the marks go to the model's drawing.
//
// Threads: the GUI thread.
class TreeLevelOfDetail
{
public:
    TreeLevelOfDetail(CTreeModel& model, const TreeRootSettings& settings);
    TreeLevelOfDetail(const TreeLevelOfDetail&) = delete;
    TreeLevelOfDetail& operator=(const TreeLevelOfDetail&) = delete;

    // The current level, its fraction and transition from the view (or, by
    // index, from the current level), then the distances checked; a change
    // of level marks the selection and the guides for rebuilding. pDisplay
    // may be null (no view).
    void ValidateLod(ZelDisplaySystem* pDisplay);
    // The slider's position (0 the most detailed level) in the manual style.
    void SetManualLod(float fPosition) { m_fManualLod = fPosition; }
    int GetCurrentLod() const { return m_nCurrentLod; }
    // The bake draws every level in turn.
    void SetCurrentLod(int nLod) { m_nCurrentLod = nLod; }
    // The level of detail follows the current level instead of the view.
    void SetLodByIndex(bool bOn) { m_bLodByIndex = bOn; }
    bool IsLodByIndex() const { return m_bLodByIndex; }
    float GetLodTransition() const { return m_fLodTransition; }
    // The slider's position (0 the most detailed level) and, in the near/far
    // style, the camera's distance it was taken from.
    float GetLodFraction() const { return m_fLodFraction; }
    float GetCameraDistance() const { return m_fCameraDistance; }
    // The distances of the last check were in order.
    bool IsLodValid() const { return m_bLodValid; }
    // Every failed check appends its message; the reader empties the list.
    std::vector<std::string>& GetLodErrors() { return m_vLodErrors; }

private:
    CTreeModel& m_model;
    const TreeRootSettings& m_settings;
    float m_fManualLod = 0.0f;
    int m_nCurrentLod = 0;
    float m_fLodFraction = 0.0f;
    float m_fCameraDistance = 1.0f;
    bool m_bLodValid = false;
    float m_fLodTransition = 0.0f;
    bool m_bLodByIndex = false;
    std::vector<std::string> m_vLodErrors;
};
