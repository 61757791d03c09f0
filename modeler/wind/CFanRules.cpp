// Which wind properties the property bar offers and which it lets the user
// edit, the filter tabs, and the reaction to property changes.

#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "node/WindModel.h"
#include "wind/FanPropertyTable.h"

#include <cstring>

namespace
{
const char* const kRollingPath = "Rolling:";

bool IsRollingProperty(const ZelProperty* pProperty)
{
    // Matches the text anywhere in the name, not only at its start.
    return std::strstr(pProperty->GetName(), kRollingPath) != nullptr;
}

bool IsChanged(const ZelProperty* pProperty)
{
    // A property that GetWindProperty cannot supply counts as unchanged, so the callers below pass
    // its result on without a null check of their own.
    return pProperty != nullptr && pProperty->IsChanged();
}

// The branch level (1, 2) of a property index and its slot; 0 outside the levels.
int BranchLevelOf(int nIndex, int& nSlot)
{
    // The two levels lie back to back from kFanBranchFirst, with kBranchSlotCount properties each:
    // an offset of kBranchSlotCount + 3 is slot 3 of level 2. Outside that range nSlot is not
    // written, so read it only after a non-zero result.
    const int nOffset = nIndex - kFanBranchFirst;
    if (nOffset < 0 || nOffset >= 2 * kBranchSlotCount)
        return 0;
    nSlot = nOffset % kBranchSlotCount;
    return nOffset / kBranchSlotCount + 1;
}

int LeafGroupOf(int nIndex, int& nSlot)
{
    // Same arithmetic as for the branch levels. The groups returned count from 1, while the value
    // of kFanLeafGroup counts from 0, which is why IsLeafPropertyEnabled compares with nGroup - 1.
    const int nOffset = nIndex - kFanLeafFirst;
    if (nOffset < 0 || nOffset >= 2 * kLeafSlotCount)
        return 0;
    nSlot = nOffset % kLeafSlotCount;
    return nOffset / kLeafSlotCount + 1;
}
} // namespace

// --- enabled rule -------------------------------------------------------------------------------

bool CFan::IsPropertyEnabled(ZelProperty* pProperty) const
{
    // The checks go from general to particular: null, rolling lock, style mask and persistence
    // first, then the shader state, and last the switch that governs the single property. The
    // first four return before SetEnabled, so a property they reject keeps the enabled state it
    // had.
    if (pProperty == nullptr)
        return false;
    if (m_bRollingLock && IsRollingProperty(pProperty))
        return false;
    // The mask names the styles that shut the property out, tested bit by bit against the style
    // value: a mask of 6 rejects styles 2 to 7 and lets 0 and 1 pass. A mask of 0 sets no limit.
    const int nMask = GetStyleMask(pProperty);
    if (nMask != 0 && (nMask & IntOf(kFanStyle)) != 0)
        return false;
    const int nIndex = IndexOf(pProperty);
    // kFanEnabled is the one property that passes without being persistent.
    if (!pProperty->IsPersistent() && nIndex != kFanEnabled)
        return false;

    // Wind can only be edited while the model draws with its shaders; the
    // properties still show without them.
    const bool bReady = m_pModel != nullptr && m_pModel->IsShaderPreviewReady();
    // The query also writes: each property that gets this far has its enabled state set here,
    // although the method is const.
    pProperty->SetEnabled(bReady);
    // Puts the lock back over the whole rolling block, since the line above may just have enabled
    // a member of it.
    if (m_bRollingLock)
        ClearRollingEditable();
    if (!bReady)
        return true;

    // From here on the answer depends on the switch a property hangs on. A property with no case,
    // branch level or leaf group ends at the final true.
    switch (nIndex)
    {
    case kFanGlobalPreserveShape:
    case kFanGlobalHeightExponent:
    case kFanGlobalDistance:
    case kFanGlobalFrequency:
    case kFanGlobalDirectionAdherence:
        return BoolOf(kFanGlobalEnabled);
    case kFanLeafGroup:
        return BoolOf(kFanLeafEnabled);
    case kFanFrondRippleDistance:
    case kFanFrondRippleFrequency:
    case kFanFrondRippleTile:
    case kFanFrondAdjustLighting:
        return IntOf(kFanFrondRippleStyle) != 0;
    case kFanFrondLightingScalar:
        return IntOf(kFanFrondRippleStyle) != 0 && BoolOf(kFanFrondAdjustLighting);
    case kFanGustFrequency:
    case kFanGustStrength:
    case kFanGustDuration:
    case kFanGustRise:
    case kFanGustFall:
        return BoolOf(kFanGustEnabled);
    default:
        break;
    }
    int nSlot = 0;
    // The style slot stays enabled at style 0; otherwise a level that was switched off could not
    // be switched on again from the bar.
    if (const int nLevel = BranchLevelOf(nIndex, nSlot))
        return nSlot == kBranchStyle || IntOf(FanBranchProperty(nLevel, kBranchStyle)) != 0;
    if (LeafGroupOf(nIndex, nSlot) != 0)
        return IsLeafPropertyEnabled(nIndex);
    return true;
}

bool CFan::IsLeafPropertyEnabled(int nIndex) const
{
    int nSlot = 0;
    const int nGroup = LeafGroupOf(nIndex, nSlot);
    const int nShownGroups = IntOf(kFanLeafGroup);
    // A choice of 0 shows group 1, 1 shows group 2 and 2 shows both. With the choice at 1, a
    // property of group 1 fails, because 1 is neither 0 nor 2.
    if (!BoolOf(kFanLeafEnabled) || (nShownGroups != nGroup - 1 && nShownGroups != 2))
        return false;
    const bool bRipple = IntOf(FanLeafProperty(nGroup, kLeafRippleStyle)) != 0;
    const bool bTumble = BoolOf(FanLeafProperty(nGroup, kLeafTumbleEnabled));
    switch (nSlot)
    {
    case kLeafRippleDistance:
    case kLeafRippleFrequency:
        return bRipple;
    case kLeafTumbleFlip:
    case kLeafTumbleTwist:
    case kLeafTumbleFrequency:
    case kLeafTumbleDirectionAdherence:
    case kLeafTwitchEnabled:
        return bTumble;
    case kLeafTwitchThrow:
    case kLeafTwitchFrequency:
    case kLeafTwitchSharpness:
        // Twitch hangs below tumble: a twitch switch left on has no effect here while tumble is
        // off.
        return bTumble && BoolOf(FanLeafProperty(nGroup, kLeafTwitchEnabled));
    case kLeafOcclusionEnabled:
        // Either motion is enough to offer occlusion; with ripple and tumble both off it is
        // withheld, and leeward dampening with it.
        return bRipple || bTumble;
    case kLeafLeewardDampening:
        return BoolOf(FanLeafProperty(nGroup, kLeafOcclusionEnabled)) && (bRipple || bTumble);
    default:
        // The ripple style and the tumble switch end up here. The other slots depend on them, so
        // they must not depend on anything within the group.
        return true;
    }
}

// --- editable rules -----------------------------------------------------------------------------

void CFan::UpdateBranchLevelEditability(int nLevel)
{
    // Style 0 locks all the slots set below. Style 1 with oscillation 0 opens distance, frequency,
    // whip and the oscillation style; style 2 adds direction adherence and turbulence. The two
    // sway slots need an oscillation above 0 as well as a style above 0.
    const int nStyle = IntOf(FanBranchProperty(nLevel, kBranchStyle));
    const int nOscillation = IntOf(FanBranchProperty(nLevel, kBranchOscillationStyle));
    for (FanBranchSlot eSlot : {kBranchDistance, kBranchFrequency, kBranchWhip, kBranchOscillationStyle})
        SetEditable(FanBranchProperty(nLevel, eSlot), nStyle > 0);
    for (FanBranchSlot eSlot : {kBranchDirectionAdherence, kBranchTurbulence})
        SetEditable(FanBranchProperty(nLevel, eSlot), nStyle > 1);
    for (FanBranchSlot eSlot : {kBranchSwayBias, kBranchSwayFreq})
        SetEditable(FanBranchProperty(nLevel, eSlot), nStyle > 0 && nOscillation > 0);
}

void CFan::UpdateLeafGroupEditability(int nGroup)
{
    // Reads only the group's own switches. Whether leaf wind is on and which group is shown are
    // left to IsLeafPropertyEnabled, so a change of those needs no call to this method.
    const bool bRipple = IntOf(FanLeafProperty(nGroup, kLeafRippleStyle)) > 0;
    const bool bTumble = BoolOf(FanLeafProperty(nGroup, kLeafTumbleEnabled));
    const bool bTwitch = BoolOf(FanLeafProperty(nGroup, kLeafTwitchEnabled));
    const bool bOcclusion = BoolOf(FanLeafProperty(nGroup, kLeafOcclusionEnabled));
    for (FanLeafSlot eSlot : {kLeafRippleDistance, kLeafRippleFrequency})
        SetEditable(FanLeafProperty(nGroup, eSlot), bRipple);
    for (FanLeafSlot eSlot : {kLeafTumbleFlip, kLeafTumbleTwist, kLeafTumbleFrequency, kLeafTumbleDirectionAdherence,
                              kLeafTwitchEnabled})
        SetEditable(FanLeafProperty(nGroup, eSlot), bTumble);
    for (FanLeafSlot eSlot : {kLeafTwitchThrow, kLeafTwitchFrequency, kLeafTwitchSharpness})
        SetEditable(FanLeafProperty(nGroup, eSlot), bTumble && bTwitch);
    SetEditable(FanLeafProperty(nGroup, kLeafLeewardDampening), bOcclusion);
}

void CFan::UpdateFrondEditability()
{
    const bool bRipple = IntOf(kFanFrondRippleStyle) > 0;
    for (int nIndex : {kFanFrondRippleDistance, kFanFrondRippleFrequency, kFanFrondRippleTile, kFanFrondAdjustLighting})
        SetEditable(nIndex, bRipple);
    SetEditable(kFanFrondLightingScalar, bRipple && BoolOf(kFanFrondAdjustLighting));
}

void CFan::LockRollingProperties()
{
    // Clearing the block once would not last, because IsPropertyEnabled writes enabled states
    // again. The flag makes it repeat the clearing, and makes GetPropertyGroups leave out the
    // "Roll" tab.
    m_bRollingLock = true;
    ClearRollingEditable();
}

void CFan::ClearRollingEditable() const
{
    // The "Rolling:" properties are the last block of the table; the bar
    // asks once per property, so this stays a short walk.
    for (int nIndex = kFanRollingEnabled; nIndex < kFanPropertyCount; ++nIndex)
    {
        if (ZelProperty* pProperty = GetWindProperty(nIndex))
            pProperty->SetEnabled(false);
    }
}

// --- filter tabs --------------------------------------------------------------------------------

void CFan::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    // The caller's vector is refilled from empty, so asking again does not double the tabs.
    groups.clear();
    groups.push_back({"Settings", "Settings:", ""});
    groups.push_back({"Global", "Global Motion:|Settings:Scalars", ""});
    groups.push_back({"Branches", "Branch Motion|Settings:Scalars:", ""});
    groups.push_back({"Leaves", "Leaf Motion:|Settings:Scalars", ""});
    groups.push_back({"Fronds", "Frond Motion:|Settings:Scalars", ""});
    groups.push_back({"Gusts", "Gusting:", ""});
    if (!m_bRollingLock)
        groups.push_back({"Roll", "Rolling:", ""});
}

// --- change handling ----------------------------------------------------------------------------

void CFan::UpdateFromProperties()
{
    // The order matters: the style is settled first, then the switches it sets, then what is
    // editable, then the wind options and last the parameters. Each step reads values that the
    // earlier ones may have rewritten.
    ZelDisplayObject::UpdateFromProperties();
    if (m_bJustRead)
    {
        // ReadWindElement sets the flag. The match comes before the style check below, so
        // ApplyPresetStyle sees the replaced style, and clearing the flag limits the match to one
        // run per read.
        MatchClosestPreset();
        m_bJustRead = false;
    }
    if (IsChanged(GetWindProperty(kFanStyle)))
        ApplyPresetStyle();

    // Gathers the changes that matter to the wind options, so that UpdateWindOptions runs at most
    // once per call, however many groups and levels changed.
    bool bOptionInputChanged = false;
    if (IsChanged(GetWindProperty(kFanFrondRippleStyle)) || IsChanged(GetWindProperty(kFanFrondAdjustLighting)))
    {
        UpdateFrondEditability();
        RefreshPropertyBar();
        bOptionInputChanged = true;
    }
    for (int nGroup = 1; nGroup <= 2; ++nGroup)
    {
        bool bChanged = false;
        for (FanLeafSlot eSlot : {kLeafRippleStyle, kLeafTumbleEnabled, kLeafTwitchEnabled, kLeafOcclusionEnabled})
            bChanged = bChanged || IsChanged(GetWindProperty(FanLeafProperty(nGroup, eSlot)));
        if (bChanged)
        {
            UpdateLeafGroupEditability(nGroup);
            RefreshPropertyBar();
            bOptionInputChanged = true;
        }
    }
    for (int nLevel = 1; nLevel <= 2; ++nLevel)
    {
        bool bChanged = false;
        // UpdateBranchLevelEditability does not read turbulence or whip. They are listed because a
        // change of either must still reach UpdateWindOptions through the flag.
        for (FanBranchSlot eSlot : {kBranchStyle, kBranchOscillationStyle, kBranchTurbulence, kBranchWhip})
            bChanged = bChanged || IsChanged(GetWindProperty(FanBranchProperty(nLevel, eSlot)));
        if (bChanged)
        {
            UpdateBranchLevelEditability(nLevel);
            RefreshPropertyBar();
            bOptionInputChanged = true;
        }
    }

    if (IsChanged(GetWindProperty(kFanGustEnabled)))
    {
        // Gusting opens or locks its five settings but leaves bOptionInputChanged alone, so on its
        // own it does not lead to UpdateWindOptions.
        const bool bGusting = BoolOf(kFanGustEnabled);
        for (int nIndex : {kFanGustFrequency, kFanGustStrength, kFanGustDuration, kFanGustRise, kFanGustFall})
            SetEditable(nIndex, bGusting);
        RefreshPropertyBar();
    }
    // These two change which properties IsPropertyEnabled accepts, so the bar has to ask again
    // even if no switch above changed.
    if (IsChanged(GetWindProperty(kFanLeafGroup)) || IsChanged(GetWindProperty(kFanStyle)))
        RefreshPropertyBar();

    for (int nIndex : {kFanLeafEnabled, kFanGlobalEnabled, kFanGlobalPreserveShape, kFanRollingEnabled})
        bOptionInputChanged = bOptionInputChanged || IsChanged(GetWindProperty(nIndex));
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // Without a host this is false, so the options are still updated.
    const bool bNavigating = pApp != nullptr && pApp->IsNavigationInput(0);
    if (bOptionInputChanged && !bNavigating && m_pModel != nullptr)
    {
        RefreshPropertyBar();
        // Built quietly: the first shader load reads the options itself.
        UpdateWindOptions(m_pModel->GetWindState(), m_bConstructed);
    }

    if (IsChanged(GetWindProperty(kFanEnabled)))
    {
        // The rescale is requested only when the wind goes on; the window refresh below follows a
        // change in either direction, once construction is over.
        if (BoolOf(kFanEnabled) && m_pModel != nullptr)
            m_pModel->RequestWindRescale();
        if (m_bConstructed && pApp != nullptr)
            pApp->RequestTreeWindowRefresh();
    }

    // Runs on every call, whatever changed, and after the preset has written its switches.
    if (m_pModel != nullptr)
        BuildWindParameters(m_pModel->GetWindState());
}
