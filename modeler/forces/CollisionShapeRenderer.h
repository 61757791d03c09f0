#pragma once

#include "ZelMatrix4.h"
#include "ZelRgba.h"

struct GLUquadric;

// The GL side of a collision object's drawing. The object decides whether and
// in which colour it is drawn; the renderer draws the sphere or capsule with a
// GLU quadric the object keeps (made on first use) and restores the GL state.
// The GL library implements it (GlCollisionShapeRenderer, installed by
// InstallModelerGlRenderers).
class CollisionShapeRenderer
{
public:
    struct Shape
    {
        bool m_bCapsule = false;
        float m_fRadius = 0.0f;
        float m_fHeight = 0.0f;
        int m_nStacks = 1;     // of a capsule's cylinder
        ZelRgba m_color;       // alpha unused: each pass has its own
        ZelMatrix4 m_matPlace; // multiplied in by the shaded pass only
        bool m_bSimplified = false;
    };

    virtual ~CollisionShapeRenderer();
    // Lines in the shape's colour (the simplified pass: filled, white), in the
    // current model-view matrix.
    virtual void DrawWireframe(const Shape& shape, GLUquadric*& rpQuadric) = 0;
    // Translucent, lit and culled, pulled towards the viewer, at m_matPlace.
    virtual void DrawShaded(const Shape& shape, GLUquadric*& rpQuadric) = 0;
    // Frees the quadric and clears the pointer (nothing for null).
    virtual void ReleaseQuadric(GLUquadric*& rpQuadric) = 0;

    static void Install(CollisionShapeRenderer* pRenderer);
    // The installed renderer, or null.
    static CollisionShapeRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static CollisionShapeRenderer* ForDrawing();
};
