#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelInput.h"

class CGenerator;
class CTreeModel;

// An edge of the generation graph: the target generator places its nodes on
// the nodes of the source generator. The link's name is always the source's
// name, "->" when there is a source, then the target's name.
//
// The tree model owns its links; deleting a link deletes every node of its
// target.
class CLink : public ZelInput, public CVerdaxionBaseObject
{
public:
    // Source and target start null.
    explicit CLink(CTreeModel* pModel);
    ~CLink() override;

    // Deletes every node of the target, then the link itself.
    void Delete() override;
    ZelGuid GetClassId() const override;
    // "Link".
    const char* GetTypeName() const override;
    std::string GetPropertyHelp(ZelProperty* pProperty) const override;

    // Each stores the generator (null allowed) and renames the link.
    virtual void SetSource(CGenerator* pSource);
    virtual void SetTarget(CGenerator* pTarget);
    virtual CGenerator* GetSource() const;
    virtual CGenerator* GetTarget() const;

    // "source->target", "source->", "target" or "" from the current ends.
    void UpdateName();
    CTreeModel* GetModel() const { return m_pModel; }

private:
    CGenerator* m_pSource = nullptr; // not owned
    CGenerator* m_pTarget = nullptr; // not owned
    CTreeModel* m_pModel;            // not owned
};
