#pragma once

#include "ZelBox.h"
#include "ZelTransform.h"
#include "ZelVector3.h"

#include <cstdint>

// A transform with extent and visibility: an axis-aligned bounding box with
// the radius of the sphere about the node's own origin that holds it, and
// two hidden bits (by itself, by its parent).
class ZelNode : public ZelTransform
{
public:
    ZelNode();
    ~ZelNode() override;

    virtual void SetHidden(bool bHidden);
    // Flips the own hidden bit; answers the previous state byte (non-zero when
    // the node was hidden by itself or by its parent).
    virtual uint8_t ToggleHidden();
    // Hidden by itself or by its parent.
    virtual bool IsHidden() const;
    virtual bool IsHiddenSelf() const;
    // A hidden node that answers true hides its whole subtree.
    virtual bool IsSubtreeHidden() const;
    // The bit the isolation commands set.
    virtual void SetHiddenByParent(bool bHidden);
    virtual bool IsHiddenByParent() const;
    virtual bool IncludeInBounds() const;
    virtual unsigned GetThreshold() const;
    virtual bool MeetsThreshold(unsigned uValue) const;
    // Orientation hints for framing the node in a view; writes (1, 0, 0) and
    // (0, 1, 1) and answers false here.
    virtual bool GetPreferredView(ZelVector3& vDirection, ZelVector3& vSecond) const;

    const ZelBox& GetBounds() const { return m_bounds; }
    // Stores the box and its bounding radius (0 for an invalid box).
    void SetBounds(const ZelBox& bounds);
    // FLT_MAX until bounds are set.
    float GetRadius() const { return m_fRadius; }

private:
    static const uint8_t kStateHiddenSelf = 0x01;
    static const uint8_t kStateHiddenByParent = 0x02;

    void SetStateBit(uint8_t uiBit, bool bOn);

    ZelBox m_bounds;
    float m_fRadius;
    uint8_t m_uiNodeState = 0;
};

// Intersects the ray origin + t * direction with the plane a*x + b*y + c*z + d = 0
// given as {a, b, c, d}. False when the ray runs parallel to the plane or the
// hit is not ahead of the origin (t is still written then, unless parallel).
bool IntersectRayWithPlane(const float afPlane[4], const ZelVector3& vOrigin, const ZelVector3& vDirection,
                           ZelVector3& vPoint, float& fT);
