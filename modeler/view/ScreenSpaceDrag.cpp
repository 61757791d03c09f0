/*
 * Moves a set of objects together in a plane that faces the camera. Begin unprojects the picked
 * pixel to an anchor, fixes the plane through it and records each object's start; Drag sets every
 * entry to its start plus the pointer's offset from the anchor, so rounding errors do not add up
 * over many moves. Entries are raw pointers, so Forget has to be called for an object that goes
 * away during a drag.
 */
#include "view/ScreenSpaceDrag.h"

#include "forces/CControlPoint.h"
#include "node/CNode.h"
#include "view/NodeHandleGeometry.h"
#include "model/RenderContext.h"

#include "ZelDisplayObject.h"
#include "ZelSysApp.h"
#include "ZelViewMath.h"

#include <algorithm>

namespace
{
const char* const kUndoName = "screen space translation";

void PushUndo(ZelPropertyContainer* pObject)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance(); pApp != nullptr && pObject != nullptr)
        pApp->PushUndo(pObject, kUndoName, false);
}
} // namespace

bool CScreenSpaceDrag::Begin(const RenderContext& view, int nX, int nY, float fDepth,
                             const std::vector<ZelDisplayObject*>& objects)
{
    const double adWindow[3] = {static_cast<double>(nX), static_cast<double>(nY), static_cast<double>(fDepth)};
    double adAnchor[3] = {0.0, 0.0, 0.0};
    const int aiViewport[4] = {view.m_aiViewport[0], view.m_aiViewport[1], view.m_aiViewport[2],
                               view.m_aiViewport[3]};
    if (!ZelViewMath::UnProject(adWindow, view.m_adModelview, view.m_adProjection, aiViewport, adAnchor))
    {
        // Drops the entries of an earlier drag, so that a later Drag has nothing to move after a
        // failed start.
        End();
        return false;
    }
    m_vAnchor = ZelVector3(static_cast<float>(adAnchor[0]), static_cast<float>(adAnchor[1]),
                           static_cast<float>(adAnchor[2]));
    const ZelVector3 vRight(view.m_vecRight[0], view.m_vecRight[1], view.m_vecRight[2]);
    const ZelVector3 vUp(view.m_vecUp[0], view.m_vecUp[1], view.m_vecUp[2]);
    m_vNormal = Normalised(Cross(vRight, vUp));
    // Solves n.x + d = 0 for the anchor: with the normal (0, 0, 1) and an anchor at z = 5 the
    // distance is -5.
    m_fDistance = -Dot(m_vNormal, m_vAnchor);
    m_bBegun = true;
    m_vEntries.clear();
    for (ZelDisplayObject* pObject : objects)
    {
        if (pObject == nullptr)
            continue;
        if (auto* pPoint = dynamic_cast<CControlPoint*>(pObject))
        {
            if (CNode* pOwner = pPoint->GetNode())
            {
                // The owner keeps its points in its hand-drawn record.
                pOwner->GetHandDrawnEditing().TouchHandDrawn();
                PushUndo(pOwner);
            }
            if (pPoint->GetKind() == CControlPoint::kPoint)
            {
                // The linked points move along and so keep their offset from this point. One that
                // is also among the objects gets two entries with the same start; since Drag sets
                // positions instead of adding to them, it is not moved twice as far.
                for (CControlPoint* pHandle : {pPoint->GetFirstLink(), pPoint->GetSecondLink()})
                    if (pHandle != nullptr)
                        Append(*pHandle);
            }
            else
                PushUndo(pPoint);
        }
        else
            PushUndo(pObject);
        Append(*pObject);
    }
    return true;
}

void CScreenSpaceDrag::Append(ZelDisplayObject& object)
{
    Entry entry;
    entry.m_pObject = &object;
    entry.m_vStart = object.GetTranslation();
    m_vEntries.push_back(entry);
}

void CScreenSpaceDrag::Drag(const RenderContext& view, int nX, int nY)
{
    if (m_vEntries.empty())
        return;
    ZelVector3 vHit;
    // Without a hit the objects stay where the last successful move put them.
    if (!NodeHandleGeometry::IntersectPointerWithPlane(view, nX, nY, m_vNormal, m_fDistance, vHit))
        return;
    const ZelVector3 vDelta = vHit - m_vAnchor;
    if (vDelta == ZelVector3())
        return;
    for (Entry& entry : m_vEntries)
        entry.m_pObject->SetTranslation(entry.m_vStart + vDelta);
    m_bMoved = true;
}

void CScreenSpaceDrag::End()
{
    m_bBegun = false;
    m_bMoved = false;
    m_vEntries.clear();
}

void CScreenSpaceDrag::Forget(const ZelDisplayObject* pObject)
{
    // Removes every entry of the object, as a linked point can be listed twice; the others keep
    // moving.
    m_vEntries.erase(std::remove_if(m_vEntries.begin(), m_vEntries.end(),
                                    [pObject](const Entry& entry) { return entry.m_pObject == pObject; }),
                     m_vEntries.end());
}
