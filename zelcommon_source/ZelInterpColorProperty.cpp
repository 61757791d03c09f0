/*
 * Keeps a colour property and three companion properties in step within one container. The
 * constructor creates the companions and remembers plain pointers to them; renaming carries them
 * along, and change queries include them. The numeric value is read from the interpolation
 * companion, while the colour value stays in this property itself. Each companion pointer may be
 * null, so the methods test it before use.
 */
#include "ZelInterpColorProperty.h"

#include "ZelInterpColorPropertyDef.h"
#include "ZelPropertyContainer.h"
#include "ZelSysApp.h"

#include <cstring>

const char* const ZelInterpColorProperty::kHighSuffix = ":High color";
const char* const ZelInterpColorProperty::kLowSuffix = ":Low color";
const char* const ZelInterpColorProperty::kInterpolationSuffix = ":Interpolation";

namespace
{
const uint32_t kOpaqueWhite = 0xFFFFFFFFu;
const uint32_t kOpaqueBlack = 0xFF000000u;

// True when a property of the container other than the ones given bears the name.
bool NameTakenByOther(const ZelPropertyContainer* pContainer, const std::string& strName, const ZelProperty* pSelf,
                      const ZelProperty* pAlsoMoving)
{
    // Properties are told apart by address and names are compared exactly, including case.
    for (const ZelProperty* pProperty : pContainer->GetPropertyList())
    {
        if (pProperty != pSelf && pProperty != pAlsoMoving && strName == pProperty->GetName())
            return true;
    }
    return false;
}
} // namespace

// With a null container the failure is logged and construction goes on: the companions stay null,
// and the property works as a plain colour.
ZelInterpColorProperty::ZelInterpColorProperty(const char* pName, ZelPropertyContainer* pContainer, bool bPersistent)
    : ZelProperty(pName, pContainer, ZEL_TYPE_COLOR, bPersistent),
      m_pDef(std::make_unique<ZelInterpColorPropertyDef>(this))
{
    if (pContainer == nullptr)
        ZelPrintf(ZelSysApp::Instance(), "<error>Assertion failed: pNode (..\\zelcommon_source\\ZelInterpColorProperty)\n");

    SetCompound(true);
    if (pContainer != nullptr)
    {
        // The companion names are built from the name the property actually holds now, not from
        // the pName argument.
        const std::string strName = GetName();
        m_pDef->m_pHigh = pContainer->CreateProperty((strName + kHighSuffix).c_str(), ZEL_TYPE_COLOR, bPersistent);
        if (m_pDef->m_pHigh != nullptr)
            m_pDef->m_pHigh->SetColor(kOpaqueWhite);
        m_pDef->m_pLow = pContainer->CreateProperty((strName + kLowSuffix).c_str(), ZEL_TYPE_COLOR, bPersistent);
        if (m_pDef->m_pLow != nullptr)
            m_pDef->m_pLow->SetColor(kOpaqueBlack);
        m_pDef->m_pInterpolation =
            pContainer->CreateProperty((strName + kInterpolationSuffix).c_str(), ZEL_TYPE_REAL, bPersistent);
        if (m_pDef->m_pInterpolation != nullptr)
            m_pDef->m_pInterpolation->SetFloat(1.0);
    }
    SetColor(kOpaqueWhite);

    // The companions start as made, not as edits.
    for (ZelProperty* pCompanion : {m_pDef->m_pHigh, m_pDef->m_pLow, m_pDef->m_pInterpolation})
    {
        if (pCompanion != nullptr)
            pCompanion->SetChanged(false);
    }
}

ZelInterpColorProperty::~ZelInterpColorProperty() = default;

// Checks the new names first and only then renames, this property before its companions. The order
// matters when a companion takes over this property's old name: renaming "X:High color" to "X"
// moves its high companion to "X:High color", which is free only after the first rename.
bool ZelInterpColorProperty::SetName(const char* pName)
{
    // Constructing a std::string from a null pointer is undefined, hence the substitution.
    const std::string strName = pName != nullptr ? pName : "";
    ZelProperty* const apCompanions[3] = {m_pDef->m_pHigh, m_pDef->m_pLow, m_pDef->m_pInterpolation};
    const std::string astrNames[3] = {strName + kHighSuffix, strName + kLowSuffix, strName + kInterpolationSuffix};

    // Checked up front so that a refused companion does not leave the colour
    // renamed and its range under the old name. A companion may take a name
    // this property is about to give up.
    ZelPropertyContainer* pContainer = GetContainer();
    if (pContainer != nullptr)
    {
        // No second exemption is given here: a name currently held by one of its own companions
        // counts as taken, because this property is renamed while they still hold their old names.
        if (NameTakenByOther(pContainer, strName, this, nullptr))
            return false;
        for (int i = 0; i < 3; ++i)
        {
            // This property is exempt, since it will have given up its old name by the time the
            // companions are renamed.
            if (apCompanions[i] != nullptr && NameTakenByOther(pContainer, astrNames[i], apCompanions[i], this))
                return false;
        }
    }

    if (!ZelProperty::SetName(pName))
        return false;
    bool bAll = true;
    // The remaining companions are still tried after one refuses, and the result tells whether all
    // of them accepted.
    for (int i = 0; i < 3; ++i)
    {
        if (apCompanions[i] != nullptr && !apCompanions[i]->SetName(astrNames[i].c_str()))
            bAll = false;
    }
    return bAll;
}

// Falls back to the base value when there is no interpolation companion, as with a null container.
double ZelInterpColorProperty::GetFloat() const
{
    if (m_pDef->m_pInterpolation == nullptr)
        return ZelProperty::GetFloat();
    return m_pDef->m_pInterpolation->GetFloat();
}

// Editing only a companion is enough to report this property as changed, although its own flag
// stays as it was.
bool ZelInterpColorProperty::IsChanged() const
{
    if (ZelProperty::IsChanged())
        return true;
    for (const ZelProperty* pCompanion : {m_pDef->m_pHigh, m_pDef->m_pLow, m_pDef->m_pInterpolation})
    {
        if (pCompanion != nullptr && pCompanion->IsChanged())
            return true;
    }
    return false;
}

// The order is high, low, interpolation, but missing ones are left out, so a position in the list
// does not identify a companion unless all three exist. The previous contents of the vector are
// dropped.
void ZelInterpColorProperty::GetCompanionProperties(std::vector<ZelProperty*>& companions) const
{
    companions.clear();
    for (ZelProperty* pCompanion : {m_pDef->m_pHigh, m_pDef->m_pLow, m_pDef->m_pInterpolation})
    {
        if (pCompanion != nullptr)
            companions.push_back(pCompanion);
    }
}

ZelProperty* ZelInterpColorProperty::GetHighColorProperty() const
{
    return m_pDef->m_pHigh;
}

ZelProperty* ZelInterpColorProperty::GetLowColorProperty() const
{
    return m_pDef->m_pLow;
}

ZelProperty* ZelInterpColorProperty::GetInterpolationProperty() const
{
    return m_pDef->m_pInterpolation;
}
