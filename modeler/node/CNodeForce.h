#pragma once

#include "ZelGuid.h"
#include "ZelVector3.h"

class ZelMatrix3;

// What a node needs of a force object (CForceObject implements it): its
// name and identifier, the mesh of a mesh force, the used mark, and what a
// growing spine asks of it at every point. The growth answers default to a
// force without effect: no direction change, no collision.
class CNodeForce
{
public:
    // "Force:Type" of a mesh force.
    static const int kForceTypeMesh = 6;
    // Results of TestCollision.
    enum CollisionResult
    {
        kCollisionNone = 0,
        kCollisionDeflected = 1, // the direction was changed
        kCollisionStop = 2,      // no further forces and collisions on the part
        kCollisionCut = 3,       // the part is cut here
        kCollisionRemove = 4     // the node is removed
    };
    // "Mesh:Collide action".
    enum CollideAction
    {
        kCollideNone = 0,
        kCollideObstruct = 1,
        kCollidePrune = 2,
        kCollideStop = 3
    };
    // "Mesh:Keep action": which nodes a mesh force with collisions keeps.
    enum KeepAction
    {
        kKeepAll = 0,
        kKeepHits = 1,
        kKeepMisses = 2
    };

    virtual ~CNodeForce() = default;

    virtual const char* GetForceName() const = 0;
    virtual ZelGuid GetForceId() const = 0;
    // The mesh asset id of a mesh force; -1 for other forces.
    virtual int GetMeshAssetId() const = 0;
    // Marks the force as acting on some node.
    virtual void SetUsed(bool bUsed) = 0;

    // "Force:Type" (0 Direction ... 8 Season light); 0.
    virtual int GetForceType() const { return 0; }
    // The force's collisions are on; false.
    virtual bool AreCollisionsOn() const { return false; }
    virtual int GetCollideAction() const { return kCollideNone; }
    virtual int GetKeepAction() const { return kKeepAll; }
    // Where the force stands in model space and the size of its drawn icon
    // (the node manipulators put the strength handle beside it); the origin
    // and 1 here.
    virtual ZelVector3 GetForcePosition() const { return ZelVector3(); }
    virtual float GetDrawnSize() const { return 1.0f; }

    // The direction change the force adds at the current point of a growing
    // spine: strength, the node's start position, its growth frame, the
    // current point and frame, the direction after the start orientation and
    // the start frame's direction. Writes zero here.
    virtual void ApplyForce(float fStrength, const ZelVector3& vStart, const ZelMatrix3& matGrowthFrame,
                            const ZelVector3& vPosition, const ZelMatrix3& matFrame, const ZelVector3& vInitialDirection,
                            const ZelVector3& vStartDirection, ZelVector3& vResult) const;
    // Tests the step from vPosition along vDirection (changed in place when
    // deflected): the direction before the forces, the step length, the
    // radius there, the tip radius and the distance along the spine. One of
    // CollisionResult; kCollisionNone here.
    virtual int TestCollision(const ZelVector3& vDirectionBefore, const ZelVector3& vPosition,
                              ZelVector3& vDirection, float fStep, float fRadius, float fTipRadius,
                              float fDistance) const;
};
