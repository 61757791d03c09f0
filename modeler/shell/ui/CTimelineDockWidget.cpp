/*
 * Shows and edits the active tree model's timeline, plays it and renders it as an image sequence.
 * The current frame lives in m_frames, in the slider and box, and in the model's record;
 * ShowSliderPosition and ShowFrame push it outward, while Refresh pulls the record back in. Edits
 * of the record's settings go through EditRecord, which writes it and then refreshes. m_bUpdating
 * marks changes the code makes to its own widgets, so that their signals are not taken for user
 * edits. Playback moves when AdvancePlayback is called; SlotRender runs a loop of its own.
 */
#include "shell/ui/CTimelineDockWidget.h"

#include "CDoubleSpinBox.h"
#include "CEditorHost.h"
#include "ModelerEditorRequests.h"
#include "CProgressDialog.h"
#include "CWindowContentLock.h"
#include "CSplineButton.h"
#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/SequenceRenderer.h"
#include "wind/CFan.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
QString Tip(const char* pText)
{
    // The html wrapper makes Qt show the tip as rich text, which wraps long lines, so markup
    // characters in the text must be escaped. Only the inner text is looked up for translation.
    return QStringLiteral("<html><head/><body><p>") + QCoreApplication::translate("Timeline", pText) +
           QStringLiteral("</p></body></html>");
}

// The player's buttons carry the style's media pictures: a blank square
// tells nothing of what it does.
QPushButton* MakeButton(QWidget* pParent, const char* pName, QStyle::StandardPixmap ePicture, const char* pTip,
                        bool bCheckable = false)
{
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(pName);
    pButton->setIcon(pParent->style()->standardIcon(ePicture, nullptr, pButton));
    pButton->setFixedWidth(30);
    pButton->setCheckable(bCheckable);
    pButton->setToolTip(Tip(pTip));
    return pButton;
}

void RequestViewUpdate()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestViewUpdate();
}
} // namespace

CTimelineDockWidget::CTimelineDockWidget(QWidget* pParent, std::function<CTreeDocument*()> fnDocument)
    : QDockWidget(pParent),
      m_fnDocument(std::move(fnDocument))
{
    BuildForm();
    // This runs before the slider is connected, so it calls no slot. The range holds until
    // TakeEndFrame sets one from the model.
    m_pwTimeSlider->setRange(0, 10000);
    m_pwTimeSlider->setOrientation(Qt::Horizontal);
    m_pwTimeSlider->setTracking(true);
    m_pwTimeSlider->setPageStep(30);

    connect(m_pwTimeSlider, &QSlider::valueChanged, this, &CTimelineDockWidget::SlotSliderMoved);
    connect(m_pwFrameBox, &QLineEdit::editingFinished, this, &CTimelineDockWidget::SlotEditingFinished);
    connect(m_pwStop, &QPushButton::clicked, this, &CTimelineDockWidget::SlotStop);
    connect(m_pwPlay, &QPushButton::clicked, this, &CTimelineDockWidget::SlotPlay);
    connect(m_pwStepBack, &QPushButton::clicked, this, &CTimelineDockWidget::SlotStepBack);
    connect(m_pwStepForward, &QPushButton::clicked, this, &CTimelineDockWidget::SlotStepForward);
    connect(m_pwRewind, &QPushButton::clicked, this, &CTimelineDockWidget::SlotRewind);
    connect(m_pwGrowthWizard, &QPushButton::clicked, this, &CTimelineDockWidget::SlotWizard);
    connect(m_pwGrowthCurve, &QPushButton::clicked, this, &CTimelineDockWidget::SlotGrowthCurve);
    // setChecked does not send clicked, so Refresh can set this box without causing an edit.
    connect(m_pwGrowth, &QCheckBox::clicked, this, &CTimelineDockWidget::SlotGrowth);
    connect(m_pwBranchRate, &QDoubleSpinBox::valueChanged, this, &CTimelineDockWidget::BranchRateChanged);
    connect(m_pwBranchRate, &QDoubleSpinBox::editingFinished, this, &CTimelineDockWidget::BranchRateDone);
    connect(m_pwBranchRate, &CDoubleSpinBox::StartSpin, this, &CTimelineDockWidget::BranchRateStartScroll);
    connect(m_pwBranchRate, &CDoubleSpinBox::EndSpin, this, &CTimelineDockWidget::EndScroll);
    connect(m_pwEndFrame, &QDoubleSpinBox::valueChanged, this, &CTimelineDockWidget::EndFrameChanged);
    connect(m_pwEndFrame, &QDoubleSpinBox::editingFinished, this, &CTimelineDockWidget::EndFrameDone);
    connect(m_pwEndFrame, &CDoubleSpinBox::StartSpin, this, &CTimelineDockWidget::EndFrameStartScroll);
    connect(m_pwEndFrame, &CDoubleSpinBox::EndSpin, this, &CTimelineDockWidget::EndScroll);
    connect(m_pwSeason, &QCheckBox::clicked, this, &CTimelineDockWidget::SlotSeason);
    connect(m_pwSeasonCurve, &QPushButton::clicked, this, &CTimelineDockWidget::SlotSeasonCurve);

    // The growth and season row stays hidden, yet its widgets are connected and Refresh still
    // fills them.
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pwSeason, m_pwSeasonCurve, m_pwGrowth, m_pwGrowthCurve,
                                                            m_pwBranchRateLabel, m_pwBranchRate, m_pwGrowthWizard})
        pWidget->hide();
    m_pwContents->setEnabled(false);
}

void CTimelineDockWidget::BuildForm()
{
    setObjectName("Timeline");
    setWindowTitle(QCoreApplication::translate("Timeline", "Timeline"));
    m_pwContents = new QWidget(this);
    auto* pLayout = new QVBoxLayout(m_pwContents);
    auto* pRow = new QHBoxLayout();
    m_pwRewind = MakeButton(m_pwContents, "m_pwRewind", QStyle::SP_MediaSkipBackward, "Jump to the beginning.");
    m_pwStop = MakeButton(m_pwContents, "m_pwStop", QStyle::SP_MediaStop, "Stop.");
    m_pwPlay = MakeButton(m_pwContents, "m_pwPlay", QStyle::SP_MediaPlay, "Play.");
    m_pwLoop = MakeButton(m_pwContents, "m_pwLoop", QStyle::SP_BrowserReload, "Loop the animation.", true);
    m_pwTimeSlider = new QSlider(Qt::Horizontal, m_pwContents);
    m_pwTimeSlider->setObjectName("m_pwTimeSlider");
    m_pwTimeSlider->setToolTip(Tip("Timeline."));
    m_pwFrameBox = new QLineEdit(m_pwContents);
    m_pwFrameBox->setObjectName("m_pwFrameBox");
    m_pwFrameBox->setFixedWidth(45);
    m_pwFrameBox->setToolTip(Tip("Current frame."));
    m_pwStepBack = MakeButton(m_pwContents, "m_pwStepBack", QStyle::SP_MediaSeekBackward, "Step back one frame.");
    m_pwStepForward =
        MakeButton(m_pwContents, "m_pwStepForward", QStyle::SP_MediaSeekForward, "Step forward one frame.");
    m_pwEndLabel = new QLabel(QCoreApplication::translate("Timeline", "End"), m_pwContents);
    m_pwEndLabel->setObjectName("m_pwEndLabel");
    m_pwEndLabel->setToolTip(Tip("The last frame of the animation."));
    m_pwEndFrame = new CDoubleSpinBox(m_pwContents);
    m_pwEndFrame->setObjectName("m_pwEndFrame");
    m_pwEndFrame->setDecimals(4);
    // A QDoubleSpinBox stops at 99.99 unless given another maximum.
    m_pwEndFrame->setMaximum(100000000.0);
    m_pwEndFrame->setFixedWidth(60);
    m_pwEndFrame->setToolTip(m_pwEndLabel->toolTip());
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pwRewind, m_pwStop, m_pwPlay, m_pwLoop})
        pRow->addWidget(pWidget);
    pRow->addWidget(m_pwTimeSlider, 1);
    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{m_pwFrameBox, m_pwStepBack, m_pwStepForward, m_pwEndLabel, m_pwEndFrame})
        pRow->addWidget(pWidget);
    pLayout->addLayout(pRow);

    auto* pGrowthRow = new QHBoxLayout();
    m_pwSeason = new QCheckBox(QCoreApplication::translate("Timeline", "Season"), m_pwContents);
    m_pwSeason->setObjectName("m_pwSeason");
    m_pwSeason->setLayoutDirection(Qt::RightToLeft);
    m_pwSeason->setToolTip(
        Tip("Toggle season blending on the leaves.  When enabled, leaf materials blend between their diffuse layer "
            "and their detail layer based on the timeline, the season cuve, and values entered in the "
            "&quot;Season&quot; group on the leaf generators."));
    m_pwSeasonCurve = new CSplineButton(m_pwContents);
    m_pwSeasonCurve->setObjectName("m_pwSeasonCurve");
    m_pwSeasonCurve->setFixedSize(34, 15);
    m_pwSeasonCurve->setToolTip(Tip("Use this curve to adjust the timing of the season change.  Low values favor "
                                    "the diffuse layer and high values favor the detail layer."));
    m_pwGrowth = new QCheckBox(QCoreApplication::translate("Timeline", "Growth"), m_pwContents);
    m_pwGrowth->setObjectName("m_pwGrowth");
    m_pwGrowth->setLayoutDirection(Qt::RightToLeft);
    m_pwGrowth->setToolTip(Tip("Toggles animated growth."));
    m_pwGrowthCurve = new CSplineButton(m_pwContents);
    m_pwGrowthCurve->setObjectName("m_pwGrowthCurve");
    m_pwGrowthCurve->setFixedSize(34, 15);
    m_pwGrowthCurve->setToolTip(Tip("Use this curve to control the overall timing of the growth animation."));
    const QString strSpeedTip = Tip("Control how fast the tree grows globally with this value.  Each generator/node "
                                    "has a property to scale this value locally within the model.");
    m_pwBranchRateLabel = new QLabel(QCoreApplication::translate("Timeline", "Speed"), m_pwContents);
    m_pwBranchRateLabel->setObjectName("m_pwBranchRateLabel");
    m_pwBranchRateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pwBranchRateLabel->setToolTip(strSpeedTip);
    m_pwBranchRate = new CDoubleSpinBox(m_pwContents);
    m_pwBranchRate->setObjectName("m_pwBranchRate");
    m_pwBranchRate->setDecimals(4);
    m_pwBranchRate->setMaximum(10000000.0);
    m_pwBranchRate->setSingleStep(0.1);
    m_pwBranchRate->setFixedWidth(60);
    m_pwBranchRate->setToolTip(strSpeedTip);
    m_pwGrowthWizard = new QPushButton(QCoreApplication::translate("Timeline", "Wizard..."), m_pwContents);
    m_pwGrowthWizard->setObjectName("m_pwGrowthWizard");
    m_pwGrowthWizard->setToolTip(
        Tip("Some modeling features do not work or may behave erratically during growth animations.  Use the "
            "wizard to review them before you export. It is a good practice to edit the model with growth enabled "
            "when you know you will need to export a growth sequence."));
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pwSeason, m_pwSeasonCurve, m_pwGrowth, m_pwGrowthCurve,
                                                            m_pwBranchRateLabel, m_pwBranchRate, m_pwGrowthWizard})
        pGrowthRow->addWidget(pWidget);
    pGrowthRow->addStretch(1);
    pLayout->addLayout(pGrowthRow);
    setWidget(m_pwContents);
}

// Asks for the document at each call and keeps no pointer, since the document can be closed while
// events run. Null when there is no callback or no document.
CTreeModel* CTimelineDockWidget::ActiveModel() const
{
    CTreeDocument* pDocument = m_fnDocument ? m_fnDocument() : nullptr;
    return pDocument != nullptr ? &pDocument->GetTreeModel() : nullptr;
}

// Slider values count from the start frame: with start 10 and current 35 the slider gets 25. The
// flag keeps setValue from reaching SlotSliderMoved as a user's move; its old value is put back
// because Refresh calls this with the flag already set.
void CTimelineDockWidget::ShowSliderPosition()
{
    const bool bUpdating = m_bUpdating;
    m_bUpdating = true;
    m_pwTimeSlider->setValue(static_cast<int>(m_frames.GetCurrent() - m_frames.GetStart()));
    m_bUpdating = bUpdating;
}

// Writes the current frame to the model, if there is one, and to the box. The slider is left
// alone, so SlotSliderMoved can call this while the user drags.
void CTimelineDockWidget::ShowFrame()
{
    if (CTreeModel* pModel = ActiveModel())
        pModel->GetCompute().SetCurrentFrame(m_frames.GetCurrent());
    const bool bUpdating = m_bUpdating;
    m_bUpdating = true;
    m_pwFrameBox->setText(QString::number(m_frames.GetCurrent()));
    m_bUpdating = bUpdating;
}

// --- playback ------------------------------------------------------------------------------------------

void CTimelineDockWidget::SlotPlay()
{
    m_frames.SetPlaying(true);
}

void CTimelineDockWidget::SlotStop()
{
    m_frames.SetPlaying(false);
    // Also ends an image sequence at its next frame.
    m_bRendering = false;
}

// The playing state is read again after Advance, so a run that ends on this tick answers false at
// once.
bool CTimelineDockWidget::AdvancePlayback()
{
    if (!m_frames.IsPlaying())
        return false;
    m_frames.Advance(m_pwLoop->isChecked());
    ShowSliderPosition();
    ShowFrame();
    return m_frames.IsPlaying();
}

// --- moving ------------------------------------------------------------------------------------------------

void CTimelineDockWidget::SlotRewind()
{
    m_frames.SetPlaying(false);
    m_frames.SetCurrent(m_frames.GetStart());
    ShowSliderPosition();
    ShowFrame();
    Refresh();
}

void CTimelineDockWidget::SlotStepBack()
{
    m_frames.StepBy(-1);
    ShowSliderPosition();
    ShowFrame();
}

void CTimelineDockWidget::SlotStepForward()
{
    m_frames.StepBy(1);
    ShowSliderPosition();
    ShowFrame();
}

void CTimelineDockWidget::StepBy(int nStep)
{
    m_frames.StepBy(nStep);
    ShowSliderPosition();
    ShowFrame();
    Refresh();
    // ShowFrame has put the new frame in the box, so this commits it as if it had been typed, and
    // asks for a redraw.
    SlotEditingFinished();
}

void CTimelineDockWidget::SlotSliderMoved(int nValue)
{
    if (m_bUpdating)
        return;
    // The offset is added in 64 bits so that the sum cannot wrap. Start 10 and slider 25 give
    // frame 35.
    m_frames.SetCurrent(static_cast<int64_t>(m_frames.GetStart()) + nValue);
    ShowFrame();
    Refresh();
    RequestViewUpdate();
}

// Also called by StepBy, Refresh and SlotRender, which have ShowFrame fill the box first, because
// the frame is read from the text whoever calls. ShowFrame then writes back the frame m_frames
// settled on, which may differ from the text.
void CTimelineDockWidget::SlotEditingFinished()
{
    if (m_bUpdating || ActiveModel() == nullptr)
        return;
    m_frames.SetCurrent(TimelineFrames::ParseFrameText(m_pwFrameBox->text().trimmed().toStdString()));
    ShowSliderPosition();
    ShowFrame();
    Refresh();
    m_pwFrameBox->selectAll();
    RequestViewUpdate();
}

// --- the model's record -------------------------------------------------------------------------------

void CTimelineDockWidget::TakeEndFrame(uint32_t uiEnd)
{
    const bool bMoved = m_frames.SetEnd(uiEnd);
    const bool bUpdating = m_bUpdating;
    m_bUpdating = true;
    // setRange may pull the slider's value in and emit valueChanged, hence the flag. The span is
    // capped at INT32_MAX because the slider counts in int while frames are unsigned.
    m_pwTimeSlider->setRange(0, static_cast<int>(std::min<uint32_t>(m_frames.GetEnd() - m_frames.GetStart(),
                                                                    static_cast<uint32_t>(INT32_MAX))));
    m_bUpdating = bUpdating;
    ShowSliderPosition();
    if (bMoved)
        ShowFrame();
}

// Copies the model's record into the widgets, then settles differences: the end frame first,
// because it sets the slider's range, then the current frame. The record is copied once, so a
// write to the model by ShowFrame inside TakeEndFrame does not change the frame compared below.
// Without a model the form is only disabled.
void CTimelineDockWidget::Refresh()
{
    CTreeModel* pModel = ActiveModel();
    if (pModel == nullptr)
    {
        m_pwContents->setEnabled(false);
        return;
    }
    m_bUpdating = true;
    const TreeCompute::TimelineData data = pModel->GetCompute().GetTimelineState();
    m_pwGrowthCurve->SetProperties({data.m_pGrowthCurve}, 0, false);
    m_pwContents->setEnabled(true);
    m_pwEndLabel->setEnabled(true);
    m_pwEndFrame->setEnabled(true);
    m_pwBranchRate->setValue(data.m_fBranchRateGUI);
    m_pwEndFrame->setValue(data.m_uiEndFrame);
    m_pwGrowth->setChecked(data.m_bGrowth);
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pwBranchRate, m_pwBranchRateLabel, m_pwGrowthCurve})
        pWidget->setEnabled(data.m_bGrowth);
    m_pwFrameBox->setText(QString::number(m_frames.GetCurrent()));
    m_pwSeason->setChecked(data.m_bSeason);
    m_pwSeasonCurve->SetProperties({data.m_pSeasonCurve}, 0, false);
    m_pwSeasonCurve->setEnabled(data.m_bSeason);
    if (data.m_uiEndFrame != m_frames.GetEnd())
        TakeEndFrame(data.m_uiEndFrame);
    if (data.m_uiCurrentFrame != m_frames.GetCurrent())
    {
        m_frames.SetCurrent(data.m_uiCurrentFrame);
        ShowSliderPosition();
        ShowFrame();
        // The model's frame may lie past the end: it takes the clamped one.
        m_bUpdating = false;
        // With the flag still up this call would return at once. It runs Refresh again, but
        // ShowFrame has already given the model the frame of m_frames, so the inner Refresh should
        // find both equal and go no deeper. With end 100 and a model frame of 150, it sees 100 on
        // both sides.
        SlotEditingFinished();
    }
    m_bUpdating = false;
}

// Reads the whole record, lets the caller change it and writes it back, so untouched fields keep
// their values. Refresh then shows what the model kept. Calls made while widgets are being filled
// are dropped, or a setValue in Refresh during a spin would write the record again.
void CTimelineDockWidget::EditRecord(const std::function<void(TreeCompute::TimelineData&)>& fnEdit)
{
    CTreeModel* pModel = ActiveModel();
    if (m_bUpdating || pModel == nullptr)
        return;
    TreeCompute::TimelineData data = pModel->GetCompute().GetTimelineState();
    fnEdit(data);
    pModel->GetCompute().SetTimelineState(data);
    Refresh();
    RequestViewUpdate();
}

void CTimelineDockWidget::SlotGrowth(bool bOn)
{
    EditRecord([bOn](TreeCompute::TimelineData& data) { data.m_bGrowth = bOn; });
}

void CTimelineDockWidget::SlotSeason(bool bOn)
{
    EditRecord([bOn](TreeCompute::TimelineData& data) { data.m_bSeason = bOn; });
}

void CTimelineDockWidget::BranchRateDone()
{
    const auto fRate = static_cast<float>(m_pwBranchRate->value());
    EditRecord([fRate](TreeCompute::TimelineData& data) { data.m_fBranchRateGUI = fRate; });
}

void CTimelineDockWidget::EndFrameDone()
{
    // Fractions are dropped, so 120.7 becomes 120. The bounds come before the cast, since
    // converting a double outside the range of uint32_t is undefined.
    const double dEnd = std::floor(m_pwEndFrame->value());
    const auto uiEnd = dEnd <= 0.0 ? 0u : static_cast<uint32_t>(std::min(dEnd, 4294967295.0));
    EditRecord([uiEnd](TreeCompute::TimelineData& data) { data.m_uiEndFrame = uiEnd; });
}

void CTimelineDockWidget::BranchRateStartScroll()
{
    if (m_bUpdating || ActiveModel() == nullptr)
        return;
    // Undo is pushed once, as the spin starts; the edits during it go through EditRecord, which
    // pushes none of its own.
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->PushUndo(ActiveModel(), "BranchRate change", false);
    m_bSpinning = true;
}

void CTimelineDockWidget::EndFrameStartScroll()
{
    if (m_bUpdating || ActiveModel() == nullptr)
        return;
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->PushUndo(ActiveModel(), "EndFrame change", false);
    m_bSpinning = true;
}

void CTimelineDockWidget::BranchRateChanged(double dValue)
{
    (void)dValue;
    if (m_bSpinning)
        BranchRateDone();
}

void CTimelineDockWidget::EndFrameChanged(double dValue)
{
    (void)dValue;
    // Typed digits wait for editingFinished: on the way to 120 the value may pass 1 and 12, and
    // taking those would shorten the animation for a moment.
    if (m_bSpinning)
        EndFrameDone();
}

void CTimelineDockWidget::EndScroll()
{
    m_bSpinning = false;
}

// --- curves -----------------------------------------------------------------------------------------------

void CTimelineDockWidget::OpenCurve(bool bGrowth, QWidget* pButton)
{
    CTreeModel* pModel = ActiveModel();
    ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    if (m_bUpdating || pModel == nullptr || pModeler == nullptr)
        return;
    const TreeCompute::TimelineData data = pModel->GetCompute().GetTimelineState();
    CSplineProperty* pCurve = bGrowth ? data.m_pGrowthCurve : data.m_pSeasonCurve;
    if (pCurve == nullptr)
        return;
    // The growth curve spans the end frame of the model's record, the season curve the one
    // m_frames holds.
    const float fEnd = static_cast<float>(bGrowth ? data.m_uiEndFrame : m_frames.GetEnd());
    pModeler->OpenCurveEditor({pCurve}, 2, pButton->mapToGlobal(pButton->rect().topRight()), 0.0f, fEnd);
}

void CTimelineDockWidget::SlotGrowthCurve()
{
    OpenCurve(true, m_pwGrowthCurve);
}

void CTimelineDockWidget::SlotSeasonCurve()
{
    OpenCurve(false, m_pwSeasonCurve);
}

void CTimelineDockWidget::SlotWizard() {}

// --- image sequence ---------------------------------------------------------------------------------------

void CTimelineDockWidget::SlotRender()
{
    // Renders frames from 0 to the end frame into numbered files, blocking here while events are
    // handled between frames. It ends at the last frame, on Cancel, on Stop through m_bRendering,
    // or when the active model changes. The dialog, the lock, the wind and the playback are wound
    // up below the loop, so leave the loop with a break and not a return.
    CTreeModel* pModel = ActiveModel();
    if (pModel == nullptr || m_pRenderer == nullptr)
        return;
    SequenceRenderer::Options options;
    // Nothing has been changed yet, so a refused dialog or an empty path can simply return;
    // SequenceEnded is not sent then.
    if (!m_pRenderer->AskSequence(m_frames.GetEnd(), options) || options.m_strPath.empty())
        return;
    std::string strBase;
    std::string strExtension;
    TimelineFrames::SplitSequencePath(options.m_strPath, strBase, strExtension);

    m_bRendering = true;
    const int nEnd = static_cast<int>(std::min<uint32_t>(m_frames.GetEnd(), static_cast<uint32_t>(INT32_MAX)));
    // The box belongs to the main window (a floating dock is a window of
    // its own); not modal, so that the main window's close box still asks.
    QWidget& owner = parentWidget() != nullptr ? *parentWidget()->window() : *window();
    auto pProgress = std::make_unique<CProgressDialog>(&owner, nEnd, true);
    pProgress->setWindowModality(Qt::NonModal);
    pProgress->setWindowTitle(tr("Rendering Sequence"));
    // Stop still ends the sequence at its next frame.
    CWindowContentLock lock;
    lock.Lock(owner, {pProgress.get(), m_pwStop});
    // Seconds per frame: 25 frames a second give 0.04; a rate of zero or less falls back to 0.033,
    // about 30 a second.
    const float fStep = options.m_fFrameRate > 0.0f ? 1.0f / options.m_fFrameRate : 0.033f;
    // The wind as the dialog chose, for the sequence only.
    CFan* pFan = pModel->GetFan();
    // The wind is switched by a toggle, so it is used just when the wanted state differs from the
    // present one. The answer is kept, because the same toggle undoes it after the loop.
    const bool bToggleWind = pFan != nullptr && options.m_bIncludeWind != pModel->GetCompute().IsWindActive();
    if (bToggleWind)
        pFan->ToggleWind();
    HostServices* pApp = ZelSysApp::TreeModelHost();
    pModel->GetCompute().BeginTimelinePlayback();
    for (int i = 0; m_bRendering; ++i)
    {
        pProgress->SetProgress(i, QString::asprintf("Frame %d...\n", i));
        pProgress->show();
        pProgress->repaint();
        // A Cancel pressed during the events of one frame is seen here on the next, so the earlier
        // frame's image is still written.
        if (pProgress->IsCancelled())
            break;
        pModel->GetCompute().AdvanceTimeline(fStep);
        m_frames.SetCurrent(i);
        ShowSliderPosition();
        ShowFrame();
        // Reads back the box ShowFrame filled and, through Refresh, brings the record and the
        // widgets in line before the image is drawn.
        SlotEditingFinished();
        if (pApp != nullptr)
        {
            pApp->RequestViewUpdate();
            pApp->SwapBuffers();
        }
        // Lets Stop, Cancel and close requests through. The model may be gone afterwards, so
        // pModel is first compared as a bare pointer.
        QApplication::processEvents();
        // Stop (or a closed document) during the events ends the sequence here.
        if (!m_bRendering || ActiveModel() != pModel)
            break;
        m_pRenderer->RenderFrame(TimelineFrames::SequenceFileName(strBase, i, strExtension));
        // Tested after the image is written, so the end frame is included: an end of 100 gives 101
        // images, 0 to 100. It also keeps ++i from overflowing when the end was capped at
        // INT32_MAX.
        if (i >= nEnd)
            break;
    }
    // With the document closed or another one active, pFan and pModel are left alone, since they
    // may no longer exist.
    if (bToggleWind && ActiveModel() == pModel)
        pFan->ToggleWind();
    pProgress.reset();
    lock.Unlock();
    if (pApp != nullptr)
        pApp->SetBatchMode(false);
    if (ActiveModel() == pModel)
        pModel->GetCompute().EndTimelinePlayback();
    m_bRendering = false;
    // Sent last, when the lock is released and m_bRendering is down, so a receiver finds the
    // sequence fully wound up.
    emit SequenceEnded();
}
