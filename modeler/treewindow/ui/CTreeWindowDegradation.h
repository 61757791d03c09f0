#pragma once

#include <QObject>

class CTreeModel;
class TreeWindowToolbarState;

// The tree window's degradation switches (the root generator's three) and
// the states the ribbon's degradation button brings back; the window saves
// those with its model.
class CTreeWindowDegradation : public QObject
{
    Q_OBJECT

public:
    CTreeWindowDegradation(CTreeModel& model, const TreeWindowToolbarState& toolbar);

    bool GetSavedLowDetailNavigation() const { return m_bSavedLowDetailNavigation; }
    bool GetSavedInteractiveDegradation() const { return m_bSavedInteractiveDegradation; }
    bool GetSavedDegradation() const { return m_bSavedDegradation; }
    void SetSavedDegradationStates(bool bLowDetail, bool bInteractive, bool bDegradation);

public slots:
    void SlotToggleDegradation();
    void SlotToggleInteractiveDegradation();
    void SlotToggleLowDetailNav();
    void SlotFastEdit(bool bChecked);
    void SlotDegradationButton(bool bChecked);
    void SlotEditDegradation();
    void SlotEditInteractiveDegradation();
    void SlotToggleDisableCompute();

private:
    // After a switch: the model takes the root's settings.
    void ApplyDegradationChange(bool bRecompute);

    CTreeModel& m_model;
    const TreeWindowToolbarState& m_toolbar;
    bool m_bSavedLowDetailNavigation = true;
    bool m_bSavedInteractiveDegradation = false;
    bool m_bSavedDegradation = false;
};
