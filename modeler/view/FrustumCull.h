#pragma once

// The six planes of a view frustum (right, left, bottom, top, far, near),
// each a, b, c, d with the inside where a x + b y + c z + d > 0, and the
// sphere test against them. All planes are zero until set.
class CFrustumCull
{
public:
    enum Plane
    {
        PLANE_RIGHT,
        PLANE_LEFT,
        PLANE_BOTTOM,
        PLANE_TOP,
        PLANE_FAR,
        PLANE_NEAR,
        PLANE_COUNT
    };

    CFrustumCull();
    virtual ~CFrustumCull();

    // The planes of projection x modelview (column-major matrices),
    // normalised in single precision. Degenerate matrices (all zero before
    // the first capture) give planes of non-numbers, which cull nothing.
    void SetFromMatrices(const double adModelview[16], const double adProjection[16]);
    // True when the sphere lies entirely outside one plane; a sphere that
    // only touches a plane from outside is culled.
    bool IsCulled(const float afCentre[3], float fRadius) const;
    const float* GetPlane(int nPlane) const { return m_aafPlanes[nPlane]; }

private:
    float m_aafPlanes[PLANE_COUNT][4];
};
