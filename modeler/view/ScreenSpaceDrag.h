#pragma once

#include "ZelVector3.h"

#include <vector>

class RenderContext;
class ZelDisplayObject;

// Moving the picked object (and the other selected forces and control
// points) in the plane through the picked point that faces the camera, so
// the object stays under the pointer. One undo step per moved object (a
// control point's on its owner node) at the start.
class CScreenSpaceDrag
{
public:
    struct Entry
    {
        ZelDisplayObject* m_pObject = nullptr;
        ZelVector3 m_vStart;
    };

    // Window pixel (x, y) at the picked depth; false (and End) when it cannot
    // be unprojected.
    bool Begin(const RenderContext& view, int nX, int nY, float fDepth, const std::vector<ZelDisplayObject*>& objects);
    // The pointer's ray meets the plane: every entry moves by the hit minus
    // the anchor.
    void Drag(const RenderContext& view, int nX, int nY);
    void End();
    void Clear() { m_vEntries.clear(); }
    // The object is going away: it is no longer moved.
    void Forget(const ZelDisplayObject* pObject);

    bool HasBegun() const { return m_bBegun; }
    bool HasMoved() const { return m_bMoved; }
    const std::vector<Entry>& GetEntries() const { return m_vEntries; }

private:
    void Append(ZelDisplayObject& object);

    std::vector<Entry> m_vEntries;
    bool m_bBegun = false;
    bool m_bMoved = false;
    ZelVector3 m_vAnchor;
    // Normal and distance of the drag plane.
    ZelVector3 m_vNormal = ZelVector3(0.0f, 0.0f, 1.0f);
    float m_fDistance = 0.0f;
};
