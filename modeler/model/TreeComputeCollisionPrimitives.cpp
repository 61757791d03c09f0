// Collision primitives generated from the computed tree: capsules around the
// largest branches and spheres around leaves, frond meshes, zones and mesh
// forces, in one undo step.

#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "model/CollisionSpheres.h"
#include "model/ObjectManager.h"
#include "node/CNode.h"
#include "node/VisitNodesBreadthFirst.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
const char* const kGenerateAction = "generate collision primitives";

// Objects just added pass bCreated as true, and existing ones about to be removed pass false. Both
// kinds carry the same action name.
void PushGenerationUndo(HostUndoSink& host, ZelPropertyContainer* pObject, bool bCreated)
{
    host.PushUndo(pObject, kGenerateAction, bCreated);
}

// A new collision object of the model with the shape and name, put into the
// view and recorded as created.
void AddCollisionPrimitive(CTreeModel* pModel, HostUndoSink& host, ZelDisplaySystem* pDisplay, const char* pName,
                           const ZelVector3& vStart, float fRadius, bool bCapsule, const ZelVector3& vEnd)
{
    CCollisionObject* pObject = CreateCollisionObject(pModel);
    // A failed creation is skipped without telling the caller, which has already used up the
    // number and still takes the capsule off its budget.
    if (pObject == nullptr)
        return;
    pObject->SetShape(vStart, fRadius, bCapsule, vEnd);
    pObject->SetName(pName);
    pDisplay->AddDisplayObject(pObject);
    PushGenerationUndo(host, pObject, true);
}
} // namespace

// Works in three stages: the old primitives are cleared if asked, capsules are placed level by
// level down from the root, then spheres are gathered, reduced and created. Capsules and spheres
// have separate budgets, so a full set of one takes nothing from the other.
void TreeCompute::GenerateCollisionPrimitives()
{
    HostServices& host = m_model.GetHostServices();
    ZelDisplaySystem* pDisplay = host.GetActiveDisplaySystem();
    // Leaving here keeps the existing primitives untouched, and it comes before the wait cursor is
    // set, so there is no cursor to restore.
    if (pDisplay == nullptr)
        return;
    host.SetWaitCursor();
    const SCollisionGenerationParams& params = m_sCollisionGeneration;

    if (params.m_bClearExisting)
    {
        for (CCollisionObject* pObject : m_vCollisionObjects)
        {
            // Recorded first, while the object still exists; the lines below take it out of the
            // view and free it.
            PushGenerationUndo(host, pObject, false);
            pDisplay->RemoveDisplayObject(pObject);
            pObject->Delete();
            delete pObject;
        }
        // After the loop the list would hold only pointers to freed objects, so it is emptied
        // before anything else can walk it.
        m_vCollisionObjects.clear();
    }

    char szName[512];
    if (params.m_bCapsules && params.m_nBranchCapsules > 0 && m_pRootNode != nullptr)
    {
        // The budget runs across all levels. With 5 capsules, a root that yields one and six
        // children that would each yield one, the four largest children get the rest; the two
        // smallest and everything deeper get none.
        int nLeft = params.m_nBranchCapsules;
        int nNumber = 1;
        std::vector<CNode*> frontier(1, m_pRootNode);
        std::vector<CNode*> next;
        while (!frontier.empty() && nLeft >= 1)
        {
            for (CNode* pNode : frontier)
            {
                if (nLeft < 1)
                    break;
                ZelVector3 vStart;
                ZelVector3 vEnd;
                float fRadius = 0.0f;
                // A node that yields no capsule costs neither budget nor a number, and its
                // children are still reached, because the next level is built from the whole
                // frontier.
                if (!pNode->AddCollisionPrimitives(params.m_fEncompassPercentage, vStart, vEnd, fRadius))
                    continue;
                std::snprintf(szName, sizeof(szName), "%s Cylinder %d", pNode->GetName(), nNumber++);
                AddCollisionPrimitive(&m_model, host, pDisplay, szName, vStart, fRadius, true, vEnd);
                --nLeft;
            }
            if (nLeft < 1)
                break;
            next.clear();
            for (CNode* pNode : frontier)
            {
                for (ZelDisplayObject* pObject : pNode->GetChildren())
                {
                    auto* pChild = CNode::FromObject(pObject);
                    // A hidden child is left out together with everything below it, since only
                    // nodes in the frontier have their children looked up.
                    if (pChild != nullptr && pChild->IsVisible())
                        next.push_back(pChild);
                }
            }
            // Stable, so that equal sizes keep their tree order and runs repeat.
            std::stable_sort(next.begin(), next.end(),
                             [](const CNode* a, const CNode* b) { return a->GetSizeMetric() > b->GetSizeMetric(); });
            frontier.swap(next);
        }
    }

    const bool bAnySphereKind = params.m_bSphereLeaves || params.m_bSphereZones || params.m_bSphereForces;
    if (params.m_bSpheres && params.m_nLeafSpheres > 0 && bAnySphereKind)
    {
        std::vector<SCandidateSphere> candidates;
        if (params.m_bSphereLeaves || params.m_bSphereZones)
        {
            VisitNodesBreadthFirst(m_pRootNode, [&](CNode* pNode) {
                if (!pNode->IsActiveInTree())
                    return;
                SCandidateSphere sphere;
                // The kinds are tried in order and a node gives at most one sphere. A leaf whose
                // radius comes out as zero adds nothing and does not fall through to the frond or
                // zone test.
                if (params.m_bSphereLeaves && pNode->GetKindTraits().m_bLeaf)
                {
                    float afSphere[4];
                    pNode->GetLeafExtent(false, false, afSphere);
                    sphere.m_vCentre = ZelVector3::Load(afSphere);
                    // Half as large again as the measured extent: a radius of 2 becomes a
                    // candidate of 3. The encompass percentage is applied later, when the object
                    // is made.
                    sphere.m_fRadius = afSphere[3] * 1.5f;
                    if (sphere.m_fRadius > 0.0f)
                        candidates.push_back(sphere);
                }
                else if (params.m_bSphereLeaves && pNode->DrawsFrondsAsMeshes())
                {
                    if (SphereFromBox(pNode->GetBounds(), sphere))
                        candidates.push_back(sphere);
                }
                else if (params.m_bSphereZones && pNode->GetKindTraits().m_bZone)
                {
                    if (SphereFromBox(pNode->GetBounds(), sphere))
                        candidates.push_back(sphere);
                }
            });
        }
        if (params.m_bSphereForces)
        {
            for (CForceObject* pForce : m_vForces)
            {
                ZelBox box;
                SCandidateSphere sphere;
                if (pForce->GetIncludedMeshBounds(box) && SphereFromBox(box, sphere))
                    candidates.push_back(sphere);
            }
        }

        // Both calls work on the list in place and are given the sphere budget. The loop below has
        // no limit of its own and makes one object for each candidate left.
        TrimCandidateSpheres(candidates, params.m_fLeafEncompassPercentage, params.m_nLeafSpheres);
        MergeCandidateSpheres(candidates, params.m_nLeafSpheres);
        int nNumber = 1;
        for (const SCandidateSphere& sphere : candidates)
        {
            std::snprintf(szName, sizeof(szName), "Leaf Sphere %d", nNumber++);
            // The percentage scales the radius only here: a candidate of 3 at 0.5 becomes a sphere
            // of 1.5. A sphere has no second end, so its centre is passed for both points.
            AddCollisionPrimitive(&m_model, host, pDisplay, szName, sphere.m_vCentre,
                                  sphere.m_fRadius * params.m_fLeafEncompassPercentage, false, sphere.m_vCentre);
        }
    }

    RequestCompute();
    host.RequestRecompute();
    host.RestoreCursor();
}
