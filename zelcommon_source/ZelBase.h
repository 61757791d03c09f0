#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Root of the framework's objects: a name and a two-way "hold" relation with
// which one object declares that it keeps a pointer to another, so that
// deleting an object can warn those that hold it.
//
// Delete and destruction are separate: Delete tells the holders, releases what
// the object holds and marks it deleted; the owner destroys it later. Holders
// should release in OnHeldObjectDeleted; a holder that does not is still
// detached when the object is destroyed, so no holder keeps a stale pointer.
class ZelBase
{
public:
    ZelBase();
    virtual ~ZelBase();

    ZelBase(const ZelBase&) = delete;
    ZelBase& operator=(const ZelBase&) = delete;

    // The name, or "undefined" while none is set.
    virtual const char* GetName() const;
    // Copies the text; a null or empty text clears the name. Answers true.
    virtual bool SetName(const char* pName);
    // Tells every holder, releases every held object and sets the deleted flag.
    virtual void Delete();
    virtual bool IsDeleted() const;
    // Called on each holder when an object it holds is deleted.
    virtual void OnHeldObjectDeleted(ZelBase* pObject);

    // This object starts holding pOther (both sides are recorded together).
    // Holding twice changes nothing; a null pointer is ignored.
    void Hold(ZelBase* pOther);
    // Ends a hold; releasing an object that is not held changes nothing.
    void Release(ZelBase* pOther);

    bool HasName() const { return !m_strName.empty(); }
    bool IsHolding(const ZelBase* pOther) const;
    bool IsHeldBy(const ZelBase* pHolder) const;
    // The holders and the held objects, in set (address) order.
    std::vector<ZelBase*> GetHolders() const;
    std::vector<ZelBase*> GetHeldObjects() const;

private:
    struct Links
    {
        std::set<ZelBase*> m_setHolders; // objects that hold this one
        std::set<ZelBase*> m_setHeld;    // objects this one holds
    };

    Links& EnsureLinks();

    std::string m_strName;
    std::unique_ptr<Links> m_pLinks;
    uint8_t m_uiFlags = 0;
};
