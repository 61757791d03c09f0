#pragma once

#include "forces/CollisionShapeRenderer.h"

// The OpenGL implementation of the collision objects' drawing: GLU spheres
// and cylinders, a capsule's caps cut by clip plane 0.
class GlCollisionShapeRenderer : public CollisionShapeRenderer
{
public:
    void DrawWireframe(const Shape& shape, GLUquadric*& rpQuadric) override;
    void DrawShaded(const Shape& shape, GLUquadric*& rpQuadric) override;
    void ReleaseQuadric(GLUquadric*& rpQuadric) override;
};
