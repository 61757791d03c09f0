/*
 * Builds generators, links, forces and collision objects on the heap and hands each one to its
 * model. A generator is appended first, then matched to the model's forces and followed by a
 * refresh of the asset lists. A link gets both ends first, displaces older links into its target,
 * and is appended last, so a refused deletion ends before the new link reaches the model's list.
 */
#include "model/ObjectManager.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

#include <cassert>
#include <vector>

CGenerator* CreateGenerator(CTreeModel* pModel, CNode* pTemplate)
{
    assert(pModel != NULL && "pModel != NULL");
    if (pModel == nullptr)
        return nullptr;
    auto* pGenerator = new CGenerator(pModel, pTemplate);
    pModel->AppendGenerator(pGenerator);
    std::vector<CForceObject*> forces = pModel->GetForces();
    pGenerator->GetForceGroups().SyncForceGroups(forces);
    pModel->GetAssetTools().RefreshMaterialLists(true, false);
    pModel->GetAssetTools().RefreshDisplacementLists(true, false);
    pModel->GetAssetTools().RefreshMeshLists(true, false);
    pModel->GetAssetTools().RefreshMaskLists(true, false);
    return pGenerator;
}

CLink* CreateLink(CTreeModel* pModel, CGenerator* pSource, CGenerator* pTarget)
{
    assert(pModel != NULL && "pModel != NULL");
    if (pModel == nullptr)
        return nullptr;
    auto* pLink = new CLink(pModel);
    pLink->SetSource(pSource);
    pLink->SetTarget(pTarget);

    // This comes before the target is looked at, so the source's node children are invalidated
    // even when the link is then refused.
    if (pSource != nullptr)
        pSource->GetNodeList().InvalidateNodeChildren();

    if (pTarget != nullptr)
    {
        HostUndoSink& undo = pModel->GetHostServices();
        // Old links are gathered here and deleted in one call after the loop, so the link list is
        // not walked during the deletion and one answer covers them all.
        std::vector<ZelBase*> replaced;
        for (CLink* pOld : pModel->GetLinks())
        {
            if (pOld->GetTarget() != pTarget)
                continue;
            // The undo record is pushed while the old link still exists, ahead of the deletion.
            undo.PushUndo(pOld, "link creation", false);
            replaced.push_back(pOld);
        }
        // Declining to lose node edits cancels the link: a second link into
        // the target would give it two parents.
        if (!replaced.empty() && !pModel->DeleteObjects(replaced, true))
        {
            // Not ZelBase::Delete: that would delete the target's nodes.
            delete pLink;
            return nullptr;
        }
        if (pTarget->IsHandDrawn())
        {
            pTarget->GetLinkRoles().SetHandDrawnTarget(true);
            if (pSource != nullptr)
            {
                // The hand-drawn role moves to the newest target: with A and B already under the
                // source and C as target, C is set and A and B are cleared. The target is skipped
                // in the loop so that it keeps the role it was just given.
                std::vector<CGenerator*> siblings;
                pModel->GetGraph().GetChildGenerators(pSource, siblings);
                for (CGenerator* pSibling : siblings)
                {
                    if (pSibling != pTarget && pSibling != nullptr)
                        pSibling->GetLinkRoles().SetHandDrawnTarget(false);
                }
            }
        }
    }

    // A null source or target also gets here; the link is then appended with that end unset.
    pModel->AppendLink(pLink);
    return pLink;
}

CCollisionObject* CreateCollisionObject(CTreeModel* pModel)
{
    assert(pModel != NULL && "pModel != NULL");
    if (pModel == nullptr)
        return nullptr;
    auto* pObject = new CCollisionObject(&pModel->GetForceModel());
    pModel->AppendCollisionObject(pObject);
    return pObject;
}

CForceObject* CreateForceObject(CTreeModel* pModel)
{
    assert(pModel != NULL && "pModel != NULL");
    if (pModel == nullptr)
        return nullptr;
    auto* pForce = new CForceObject(&pModel->GetForceModel());
    pModel->GetForceRegistry().AddForce(pForce, "Force");
    pModel->GetAssetTools().RefreshMaterialLists(true, false);
    pModel->GetAssetTools().RefreshMeshLists(true, false);
    return pForce;
}
