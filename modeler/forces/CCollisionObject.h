#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"
#include "ZelVector3.h"
#include "forces/CollisionShapeRenderer.h"

#include <string>

class HostServices;
class ForceModel;
class ZelMatrix4;
struct GLUquadric;
struct SceneDrawPass;
class ZelProperty;

// A collision primitive that a model carries along with the tree: a sphere of
// "Radius" about its origin, or a capsule whose axis runs along local +z from
// the origin to (0, 0, "Height"), with hemispherical ends. The transform
// (translation and rotation, no scale) places it; the model file saves it as a
// scene object and its core collision block lists the plain shape.
class CCollisionObject : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    enum Type
    {
        kSphere = 0,
        kCapsule = 1
    };

    // A sphere of radius 5 at the origin, not yet in the model's list.
    explicit CCollisionObject(ForceModel* pTreeModel);
    ~CCollisionObject() override;

    // --- framework chain ------------------------------------------------------------------
    // Selecting an object also shows it.
    void SetSelected(bool bSelected) override;
    // Placed directly in a 3D view's scene.
    bool Supports3DRendering() const override { return true; }
    ZelGuid GetClassId() const override;
    // "Collision".
    const char* GetTypeName() const override;
    // Bounds from the shape, and "Height" editable only for a capsule.
    void UpdateFromProperties() override;
    // Every property is listed.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    // The scene traversal's drawing: the wireframe pass of a default view.
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;

    // --- drawing -----------------------------------------------------------------------------
    // Nothing while hidden, in a screenshot, or in the model's render modes
    // 1, 6 and 7.
    bool IsDrawn() const;
    // The wireframe pass, in the object's frame (the traversal's matrix):
    // yellow when selected, else violet; white and filled in the simplified
    // pass, which asks for another redraw.
    void DrawWireframe(const SceneDrawPass& pass);
    // The translucent shaded pass the view draws after the scene, at the
    // object's placement.
    void DrawShaded(const SceneDrawPass& pass);
    // Frees the quadric with the GL resources.
    void ReleaseDisplayResources();

    ForceModel* GetTreeModel() const { return m_pTreeModel; }
    // The host services of the listing model; the unowned ones without a model.
    HostServices& GetHostServices() const;

    // --- shape ---------------------------------------------------------------------------------
    // Centre (a capsule's first end), radius, capsule flag, a capsule's other
    // end (the centre for a sphere) and the user-data text.
    void GetShape(ZelVector3& vFirst, float& fRadius, bool& bCapsule, ZelVector3& vSecond,
                  std::string& strUserData) const;
    // A sphere sits at the start point; a capsule runs from start to end.
    void SetShape(const ZelVector3& vStart, float fRadius, bool bCapsule, const ZelVector3& vEnd);
    void SetUserData(const std::string& strUserData);
    // "Collision object:Type" is "Capsule".
    bool IsCapsule() const;
    float GetRadius() const;
    float GetHeight() const;
    // Scene scaling about the origin: radius, height and position.
    void ScaleBy(float fFactor);
    // The placement of a capsule from start to end: the translation is the
    // start and the rotation's third row the axis, in a right-handed frame.
    // An axis along X, or none at all (coinciding points, then +z), still
    // gets an orthonormal frame.
    static ZelMatrix4 CapsuleMatrix(const ZelVector3& vStart, const ZelVector3& vEnd);
    // Stacks of a capsule's cylinder: a quarter of twelve per radius of
    // height, at least 1 (and a sane number for a degenerate radius).
    static int CapsuleStacks(float fHeight, float fRadius);

private:
    void UpdateBounds();
    void FillShape(CollisionShapeRenderer::Shape& shape, bool bSimplified);

    GLUquadric* m_pQuadric = nullptr;   // made on the first draw
    ForceModel* m_pTreeModel;           // not owned
    ZelProperty* m_pType = nullptr;     // "Collision object:Type"
    ZelProperty* m_pRadius = nullptr;   // "Collision object:Radius"
    ZelProperty* m_pHeight = nullptr;   // "Collision object:Height"
    ZelProperty* m_pUserData = nullptr; // "Collision object:User data"
};
