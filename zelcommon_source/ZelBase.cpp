/*
 * Keeps the hold relation consistent from both ends: Hold and Release edit the held set of one
 * object and the holder set of the other together. Delete uses those sets to notify holders and
 * let go of held objects, then only marks the object; the destructor later removes whatever links
 * remain. The link sets are allocated at the first Hold, so an object outside any relation carries
 * just a null pointer, which the readers treat as two empty sets.
 */
#include "ZelBase.h"

#include "ZelSysApp.h"

namespace
{
const uint8_t kFlagDeleted = 0x01;
}

ZelBase::ZelBase() = default;

ZelBase::~ZelBase()
{
    if (m_pLinks == nullptr)
        return;

    if (!m_pLinks->m_setHolders.empty() && HasName())
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<error> Object [%s] was deleted without being released by holders correctly.\n",
                  m_strName.c_str());
    }

    // Detach from both sides so that neither a holder nor a held object keeps
    // a pointer to this object once it is gone.
    const std::set<ZelBase*> setHolders = m_pLinks->m_setHolders;
    // An object that holds itself is skipped, since its own sets go away with it.
    for (ZelBase* pHolder : setHolders)
    {
        if (pHolder != this && pHolder->m_pLinks != nullptr)
            pHolder->m_pLinks->m_setHeld.erase(this);
    }
    const std::set<ZelBase*> setHeld = m_pLinks->m_setHeld;
    for (ZelBase* pHeld : setHeld)
    {
        if (pHeld != this && pHeld->m_pLinks != nullptr)
            pHeld->m_pLinks->m_setHolders.erase(this);
    }
}

const char* ZelBase::GetName() const
{
    return m_strName.empty() ? "undefined" : m_strName.c_str();
}

bool ZelBase::SetName(const char* pName)
{
    if (pName == nullptr)
        m_strName.clear();
    else
        m_strName = pName;
    return true;
}

void ZelBase::Delete()
{
    if (m_pLinks != nullptr)
    {
        // A copy: holders may release (and so edit the set) while being told.
        // A holder destroyed by an earlier notice has left the live set and is
        // skipped.
        const std::set<ZelBase*> setHolders = m_pLinks->m_setHolders;
        for (ZelBase* pHolder : setHolders)
        {
            // The copied pointer is only compared with the live set before use, so a holder that
            // is gone is not dereferenced. The notice may call Release on this object, which
            // shrinks the live set but not the copy.
            if (m_pLinks->m_setHolders.count(pHolder) != 0)
                pHolder->OnHeldObjectDeleted(this);
        }

        if (!m_pLinks->m_setHeld.empty())
        {
            if (HasName())
            {
                ZelPrintf(ZelSysApp::Instance(),
                          "<error> Object [%s] was deleted without releasing held objects correctly.\n",
                          m_strName.c_str());
            }
            const std::set<ZelBase*> setHeld = m_pLinks->m_setHeld;
            // Release erases from the live held set, so the loop runs over a copy to keep its
            // iterator valid.
            for (ZelBase* pHeld : setHeld)
                Release(pHeld);
        }
    }
    m_uiFlags |= kFlagDeleted;
}

bool ZelBase::IsDeleted() const
{
    return (m_uiFlags & kFlagDeleted) != 0;
}

void ZelBase::OnHeldObjectDeleted(ZelBase* pObject)
{
    (void)pObject;
}

ZelBase::Links& ZelBase::EnsureLinks()
{
    // The sets stay allocated once made, even when they become empty again, so a non-null pointer
    // does not mean that links exist.
    if (m_pLinks == nullptr)
        m_pLinks = std::make_unique<Links>();
    return *m_pLinks;
}

void ZelBase::Hold(ZelBase* pOther)
{
    if (pOther == nullptr)
        return;
    // Both objects get their sets here, as either may be in its first relation.
    EnsureLinks().m_setHeld.insert(pOther);
    pOther->EnsureLinks().m_setHolders.insert(this);
}

void ZelBase::Release(ZelBase* pOther)
{
    if (pOther == nullptr)
        return;
    if (m_pLinks != nullptr)
        m_pLinks->m_setHeld.erase(pOther);
    if (pOther->m_pLinks != nullptr)
        pOther->m_pLinks->m_setHolders.erase(this);
}

bool ZelBase::IsHolding(const ZelBase* pOther) const
{
    // The cast only matches the set's key type; the object is not changed.
    return m_pLinks != nullptr && m_pLinks->m_setHeld.count(const_cast<ZelBase*>(pOther)) != 0;
}

bool ZelBase::IsHeldBy(const ZelBase* pHolder) const
{
    return m_pLinks != nullptr && m_pLinks->m_setHolders.count(const_cast<ZelBase*>(pHolder)) != 0;
}

std::vector<ZelBase*> ZelBase::GetHolders() const
{
    if (m_pLinks == nullptr)
        return {};
    // The result is a snapshot, so callers may hold or release while looping over it.
    return std::vector<ZelBase*>(m_pLinks->m_setHolders.begin(), m_pLinks->m_setHolders.end());
}

std::vector<ZelBase*> ZelBase::GetHeldObjects() const
{
    if (m_pLinks == nullptr)
        return {};
    return std::vector<ZelBase*>(m_pLinks->m_setHeld.begin(), m_pLinks->m_setHeld.end());
}
