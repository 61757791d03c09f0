/*
 * Saves property values and writes them back, rebuilds the on/off toggles of collections, and
 * offers small value and geometry helpers. TakePropertySnapshot records either a curve or a plain
 * value and notes which; ApplyPropertySnapshot finds its targets by name and skips those of the
 * other kind. Toggles are matched across a rebuild by collection id, so a renamed collection keeps
 * its state.
 */
#include "ZelUtility.h"

#include "CSplineProperty.h"
#include "PropertySnapshot.h"
#include "ZelCollectionItem.h"
#include "ZelCollectionToggle.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelSysApp.h"

#include <cmath>
#include <cstring>

void TakePropertySnapshot(ZelProperty* pProperty, std::vector<PropertySnapshot>& snapshots)
{
    if (pProperty == nullptr)
        return;

    PropertySnapshot snapshot;
    snapshot.m_strName = pProperty->GetName();
    if (CSplineProperty* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
    {
        snapshot.m_fValue = pCurve->GetCurveValue();
        snapshot.m_fVariance = pCurve->GetVariance();
        // The results of both Enable calls are dereferenced at once, here and when applying, so
        // they must not be null.
        snapshot.m_parentCurve = *pCurve->EnableParentSpline();
        snapshot.m_profileCurve = *pCurve->EnableProfileSpline();
        snapshot.m_bEnabled = pCurve->IsCurveEnabled();
        snapshot.m_fParentCascade = pCurve->GetParentCascade();
        snapshot.m_nParentLevel = static_cast<int32_t>(pCurve->GetParentLevel());
        snapshot.m_bIsCurve = true;
    }
    else
    {
        if (pProperty->IsMultiProperty())
            snapshot.m_nRowCount = static_cast<const ZelMultiProperty*>(pProperty)->GetRowCount();
        // Has to run before GetValue, so that the stored value is the current one.
        pProperty->EnsureUpToDate();
        snapshot.m_storedValue = pProperty->GetValue();
        snapshot.m_bIsCurve = false;
        snapshot.m_bHasOptions = pProperty->HasOptions();
        snapshot.m_nDeclaredType = static_cast<int32_t>(pProperty->GetType());
        if (snapshot.m_bHasOptions)
        {
            // Only the option names are kept; the values are fetched because GetOptions fills both
            // lists.
            std::vector<int32_t> vValues;
            pProperty->GetOptions(snapshot.m_vOptionNames, vValues);
        }
    }
    snapshots.push_back(std::move(snapshot));
}

void ApplyPropertySnapshot(const PropertySnapshot& snapshot, const std::vector<ZelProperty*>& properties)
{
    // The loop does not stop at a match: each property with the snapshot's name and kind receives
    // it.
    for (ZelProperty* pProperty : properties)
    {
        if (pProperty == nullptr || snapshot.m_strName != pProperty->GetName())
            continue;
        CSplineProperty* pCurve = dynamic_cast<CSplineProperty*>(pProperty);
        // A snapshot of the other kind carries no value for this property:
        // applying it would reset the property to a placeholder.
        if ((pCurve != nullptr) != snapshot.m_bIsCurve)
            continue;
        if (pCurve == nullptr)
        {
            pProperty->SetValue(snapshot.m_storedValue);
            continue;
        }
        if (pCurve->GetCurveValue() != snapshot.m_fValue)
        {
            pCurve->SetCurveValue(snapshot.m_fValue);
            pCurve->Changed();
        }
        if (pCurve->GetVariance() != snapshot.m_fVariance)
        {
            pCurve->SetVariance(snapshot.m_fVariance);
            pCurve->Changed();
        }
        *pCurve->EnableParentSpline() = snapshot.m_parentCurve;
        *pCurve->EnableProfileSpline() = snapshot.m_profileCurve;
        pCurve->SetCurveEnabled(snapshot.m_bEnabled);
        pCurve->Changed();
        pCurve->SetParentCascade(snapshot.m_fParentCascade);
        pCurve->Changed();
        // The level is signed in the snapshot but unsigned here. Without the clamp, -1 would turn
        // into 4294967295.
        pCurve->SetParentLevel(static_cast<uint32_t>(snapshot.m_nParentLevel < 0 ? 0 : snapshot.m_nParentLevel));
        pCurve->Changed();
    }
}

bool RebuildCollectionToggles(ZelPropertyContainer* pContainer, std::vector<ZelCollectionToggle>& entries,
                              const std::vector<ZelCollectionItem>& collections, const std::string& strPrefix)
{
    if (pContainer == nullptr)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>RebuildCollectionToggles: no container.\n");
        return false;
    }

    // The copy carries the old states past the clear below, until the new entries have been
    // matched against them.
    std::vector<ZelCollectionToggle> vOld = entries;
    for (ZelCollectionToggle& old : vOld)
    {
        if (old.m_pToggle == nullptr)
            continue;
        // The state has to be read before the property is deleted. An entry without a toggle keeps
        // the value saved earlier.
        old.m_nSavedValue = old.m_pToggle->GetBool() ? 1 : 0;
        pContainer->DeleteProperty(old.m_pToggle);
        old.m_pToggle = nullptr;
    }
    entries.clear();

    for (const ZelCollectionItem& collection : collections)
    {
        const std::string strName = strPrefix + collection.m_strName;
        ZelProperty* pToggle = pContainer->CreateProperty(strName.c_str(), ZEL_TYPE_BOOLEAN, true);
        if (pToggle == nullptr)
            continue;
        ZelCollectionToggle entry;
        entry.m_nId = collection.m_nId;
        entry.m_pToggle = pToggle;
        // If several old entries share the id, the last one wins. A collection with no old entry
        // starts with the default value of ZelCollectionToggle.
        for (const ZelCollectionToggle& old : vOld)
        {
            if (old.m_nId == collection.m_nId)
                entry.m_nSavedValue = old.m_nSavedValue;
        }
        pToggle->SetBool(entry.m_nSavedValue != 0);
        entries.push_back(entry);
    }
    return true;
}

ZelVariant OptionalValueCopy(const ZelVariant* pValue)
{
    return pValue != nullptr ? *pValue : ZelVariant::FromInt(0);
}

// The plane is a normal and an offset, with points p on it where Dot(p, normal) + plane[3] is 0.
// Only a ray running against the normal can hit: from (0, 0, 5) along (0, 0, -1), the plane (0, 0,
// 1, 0) gives d = -1, t = 5 and the point (0, 0, 0). On false, point is left unchanged.
bool RayIntersectPlane(const ZelVector3& origin, const ZelVector3& direction, const float plane[4],
                       ZelVector3& point)
{
    const ZelVector3 normal = ZelVector3::Load(plane);
    const float d = Dot(direction, normal);
    // Also refuses a NaN.
    if (!(d < 0.0f))
        return false;
    const float t = -(Dot(origin, normal) + plane[3]) / d;
    // A negative t puts the plane behind the origin; a NaN is refused as well.
    if (!(t >= 0.0f))
        return false;
    point = origin + t * direction;
    return true;
}

namespace
{
double SignedFraction(double x)
{
    // trunc rounds toward zero, so the sign is kept: -1.25 gives -0.25.
    return x - std::trunc(x);
}
} // namespace

// Derives three values from one number by taking its fraction at three scales and mapping it with
// 2 * (f - 0.5). An x of 12.5 has fractions of about 0.125, 0.5 and 0, giving about (-0.75, 0,
// -1). For x from 0 up the results lie between -1 and 1; a negative x can take them down toward
// -3.
ZelVector3 FractionalJitter(double x)
{
    return ZelVector3(static_cast<float>(2.0 * (SignedFraction(x * 0.01) - 0.5)),
                      static_cast<float>(2.0 * (SignedFraction(x) - 0.5)),
                      static_cast<float>(2.0 * (SignedFraction(x * 100.0) - 0.5)));
}
