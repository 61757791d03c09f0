#pragma once

#include "model/TreeCompute.h"
#include "shell/TimelineFrames.h"

#include <QDockWidget>

#include <functional>

class CDoubleSpinBox;
class CSplineButton;
class CTreeDocument;
class CTreeModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class SequenceRenderer;

// The dock that steps the active model through its frames: play, stop,
// loop, step, rewind, the frame slider and field, the end frame, and an
// image sequence over all frames. It mirrors the model's timeline record;
// every edit copies the record, changes one value and hands it back. The
// growth and season row follows the record but stays hidden.
class CTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    // fnDocument answers the active tree window's document, or null.
    CTimelineDockWidget(QWidget* pParent, std::function<CTreeDocument*()> fnDocument);

    // One playback step (every idle pass); answers whether playback runs.
    bool AdvancePlayback();
    // Reads the model's record into the dock.
    void Refresh();
    // Hands the current frame to the model and shows it in the frame field.
    void ShowFrame();
    void StepBy(int nStep);
    // The view's share of an image sequence; without one SlotRender does nothing.
    void SetSequenceRenderer(SequenceRenderer* pRenderer) { m_pRenderer = pRenderer; }

    const TimelineFrames& GetFrames() const { return m_frames; }
    bool IsRendering() const { return m_bRendering; }
    QPushButton* GetPlayButton() const { return m_pwPlay; }
    QPushButton* GetStopButton() const { return m_pwStop; }
    QPushButton* GetLoopButton() const { return m_pwLoop; }
    QPushButton* GetStepBackButton() const { return m_pwStepBack; }
    QPushButton* GetStepForwardButton() const { return m_pwStepForward; }
    QSlider* GetSlider() const { return m_pwTimeSlider; }
    QLineEdit* GetFrameField() const { return m_pwFrameBox; }
    CDoubleSpinBox* GetEndFrameField() const { return m_pwEndFrame; }

Q_SIGNALS:
    // An image sequence has ended (done, stopped or cancelled) and its
    // progress box is gone.
    void SequenceEnded();

public Q_SLOTS:
    void SlotSliderMoved(int nValue);
    void SlotEditingFinished();
    void SlotStop();
    void SlotPlay();
    void SlotStepBack();
    void SlotStepForward();
    void SlotGrowth(bool bOn);
    void SlotRewind();
    void SlotWizard();
    void SlotRender();
    void SlotSeason(bool bOn);
    void BranchRateStartScroll();
    void BranchRateChanged(double dValue);
    void BranchRateDone();
    void EndFrameStartScroll();
    void EndFrameChanged(double dValue);
    void EndFrameDone();
    void EndScroll();
    void SlotGrowthCurve();
    void SlotSeasonCurve();

private:
    void BuildForm();
    CTreeModel* ActiveModel() const;
    // The slider follows the current frame without answering itself.
    void ShowSliderPosition();
    // The end frame from the record: the slider's range follows and a frame
    // past it moves to it.
    void TakeEndFrame(uint32_t uiEnd);
    // Copies the record, lets fnEdit change it, hands it back, refreshes.
    void EditRecord(const std::function<void(TreeCompute::TimelineData&)>& fnEdit);
    void OpenCurve(bool bGrowth, QWidget* pButton);

    std::function<CTreeDocument*()> m_fnDocument;
    SequenceRenderer* m_pRenderer = nullptr;
    TimelineFrames m_frames;
    bool m_bUpdating = false;
    bool m_bSpinning = false;
    bool m_bRendering = false;

    QWidget* m_pwContents = nullptr;
    QPushButton* m_pwRewind = nullptr;
    QPushButton* m_pwStop = nullptr;
    QPushButton* m_pwPlay = nullptr;
    QPushButton* m_pwLoop = nullptr;
    QSlider* m_pwTimeSlider = nullptr;
    QLineEdit* m_pwFrameBox = nullptr;
    QPushButton* m_pwStepBack = nullptr;
    QPushButton* m_pwStepForward = nullptr;
    QLabel* m_pwEndLabel = nullptr;
    CDoubleSpinBox* m_pwEndFrame = nullptr;
    QCheckBox* m_pwSeason = nullptr;
    CSplineButton* m_pwSeasonCurve = nullptr;
    QCheckBox* m_pwGrowth = nullptr;
    CSplineButton* m_pwGrowthCurve = nullptr;
    QLabel* m_pwBranchRateLabel = nullptr;
    CDoubleSpinBox* m_pwBranchRate = nullptr;
    QPushButton* m_pwGrowthWizard = nullptr;
};
