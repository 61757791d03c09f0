// The tree model's growth and season timeline record and the clock used
// while an image sequence is rendered.

#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "CSplineProperty.h"
#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "nodes/start/StartNode.h"

// The record is a copy, but its curve pointers are borrowed: the model keeps ownership, so a
// caller must not delete them.
TreeCompute::TimelineData TreeCompute::GetTimelineState() const
{
    TimelineData data = m_sTimelineData;
    data.m_pGrowthCurve = m_pGrowthCurve.get();
    data.m_pSeasonCurve = m_pSeasonCurve.get();
    return data;
}

void TreeCompute::SetTimelineState(const TimelineData& data)
{
    // Kept from before the record is overwritten, so that the shaders are marked dirty only when
    // the season switch really changes.
    const bool bSeason = m_sTimelineData.m_bSeason;
    m_sTimelineData = data;
    // The curves stay the model's own, whatever the record carried.
    m_sTimelineData.m_pGrowthCurve = m_pGrowthCurve.get();
    m_sTimelineData.m_pSeasonCurve = m_pSeasonCurve.get();
    // The branch rate always follows the GUI value, whatever rate the record carried: a GUI value
    // of 25 gives 2.5. The leaf rate is taken over as it stands.
    m_sTimelineData.m_fBranchRate = m_sTimelineData.m_fBranchRateGUI / 10.0f;
    if (m_sTimelineData.m_bSeason != bSeason)
        m_model.GetBatches().SetShadersDirty(true);
    if (m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    RequestCompute();
    m_model.GetHostServices().RequestViewUpdate();
}

// Stores the frame as given, without holding it to the end frame, and asks for a redraw but not
// for a compute.
void TreeCompute::SetCurrentFrame(uint32_t uiFrame)
{
    m_sTimelineData.m_uiCurrentFrame = uiFrame;
    m_model.GetHostServices().RequestViewUpdate();
}

void TreeCompute::BeginTimelinePlayback()
{
    // The sequence goes on from where the wind stands (0 before its first step).
    m_fTimelineTime = m_sWind.m_fLastTime < 0.0f ? 0.0f : m_sWind.m_fLastTime;
    // While m_bWindOnTimeline is set, UploadWindConstants takes its time from m_fTimelineTime
    // instead of the host clock, so the time must be seeded before the flag goes on.
    m_bTimelinePlaying = true;
    m_bWindOnTimeline = true;
}

// Only moves the clock; the wind follows at the next UploadWindConstants. From a start of 4.0, two
// steps of 0.5 give 5.0.
void TreeCompute::AdvanceTimeline(float fSeconds)
{
    m_fTimelineTime += fSeconds;
}

// The timeline time is left as it is, because the next BeginTimelinePlayback seeds it again from
// the wind's last time.
void TreeCompute::EndTimelinePlayback()
{
    m_bTimelinePlaying = false;
    m_bWindOnTimeline = false;
}

void TreeCompute::OnTimelineCurvesChanged()
{
    // A curve counts only while its own switch is on. A growth change also marks the root dirty,
    // whereas a season change alone just asks for a redraw.
    const bool bGrowthChanged = m_sTimelineData.m_bGrowth && m_pGrowthCurve != nullptr && m_pGrowthCurve->IsChanged();
    const bool bAnyChanged =
        bGrowthChanged || (m_sTimelineData.m_bSeason && m_pSeasonCurve != nullptr && m_pSeasonCurve->IsChanged());
    if (bGrowthChanged && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    if (bAnyChanged)
    {
        m_model.GetHostServices().RequestViewUpdate();
    }
}

// --- persistence ---------------------------------------------------------------------------------------

void TreeCompute::WriteXml(ZelMasterXMLInterface& xml)
{
    const TimelineData& data = m_sTimelineData;
    // These key strings are the file format: ReadXml looks up the same text, so renaming a member
    // must not change them.
    xml.WriteBool("m_sTimelineData.m_bGrowth", data.m_bGrowth);
    xml.WriteFloat("m_sTimelineData.m_fBranchRate", data.m_fBranchRate);
    xml.WriteFloat("m_sTimelineData.m_fLeafRate", data.m_fLeafRate);
    xml.WriteFloat("m_sTimelineData.m_fBranchRateGUI", data.m_fBranchRateGUI);
    xml.WriteFloat("m_sTimelineData.m_fLeafRateGUI", data.m_fLeafRateGUI);
    xml.WriteInt("m_sTimelineData.m_uiEndFrame", static_cast<int>(data.m_uiEndFrame));
    xml.WriteInt("m_sTimelineData.m_uiCurrentFrame", static_cast<int>(data.m_uiCurrentFrame));
    xml.WriteBool("m_sTimelineData.m_bSeason", data.m_bSeason);
    // The element is written even when there is no curve. ToParent belongs inside this block,
    // since the position moves down only if the child was added.
    if (xml.AddChild("GrowthCurve"))
    {
        if (m_pGrowthCurve != nullptr)
            m_pGrowthCurve->WriteXml(xml);
        xml.ToParent();
    }
    if (xml.AddChild("SeasonCurve"))
    {
        if (m_pSeasonCurve != nullptr)
            m_pSeasonCurve->WriteXml(xml);
        xml.ToParent();
    }
}

void TreeCompute::ReadXml(ZelMasterXMLInterface& xml)
{
    // Each read passes the present value as its fallback, so a key that is absent from the file
    // leaves that setting alone.
    TimelineData& data = m_sTimelineData;
    data.m_bGrowth = xml.ReadBool("m_sTimelineData.m_bGrowth", data.m_bGrowth);
    // Read as stored, not derived again from the GUI rate as SetTimelineState does.
    data.m_fBranchRate = xml.ReadFloat("m_sTimelineData.m_fBranchRate", data.m_fBranchRate);
    data.m_fLeafRate = xml.ReadFloat("m_sTimelineData.m_fLeafRate", data.m_fLeafRate);
    data.m_fBranchRateGUI = xml.ReadFloat("m_sTimelineData.m_fBranchRateGUI", data.m_fBranchRateGUI);
    data.m_fLeafRateGUI = xml.ReadFloat("m_sTimelineData.m_fLeafRateGUI", data.m_fLeafRateGUI);
    // Frames are unsigned: a negative count in a file keeps the current one.
    const int nEnd = xml.ReadInt("m_sTimelineData.m_uiEndFrame", static_cast<int>(data.m_uiEndFrame));
    if (nEnd >= 0)
        data.m_uiEndFrame = static_cast<uint32_t>(nEnd);
    const int nCurrent = xml.ReadInt("m_sTimelineData.m_uiCurrentFrame", static_cast<int>(data.m_uiCurrentFrame));
    if (nCurrent >= 0)
        data.m_uiCurrentFrame = static_cast<uint32_t>(nCurrent);
    data.m_bSeason = xml.ReadBool("m_sTimelineData.m_bSeason", data.m_bSeason);
    // The curve is tested first, so the position in the document moves only when there is a curve
    // to fill, and ToParent undoes only a successful ToChild.
    if (m_pGrowthCurve != nullptr && xml.ToChild("GrowthCurve"))
    {
        m_pGrowthCurve->ReadXml(xml);
        xml.ToParent();
    }
    if (m_pSeasonCurve != nullptr && xml.ToChild("SeasonCurve"))
    {
        m_pSeasonCurve->ReadXml(xml);
        xml.ToParent();
    }
}
