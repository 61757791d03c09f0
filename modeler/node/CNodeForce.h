#pragma once

#include "ZelGuid.h"

class ZelMatrix3;
struct ZelVector3;

// What a node needs of a force object (CForceObject implements it): its
// name and identifier, the mesh of a mesh force, the used mark, its kind
// and its contribution at a point of a growing node.
class CNodeForce
{
public:
    virtual ~CNodeForce() = default;

    virtual const char* GetForceName() const = 0;
    virtual ZelGuid GetForceId() const = 0;
    // The mesh asset id of a mesh force; -1 for other forces.
    virtual int GetMeshAssetId() const = 0;
    // Marks the force as acting on some node.
    virtual void SetUsed(bool bUsed) = 0;
    // "Force:Type" (6 a mesh force); 0 here.
    virtual int GetForceType() const { return 0; }
    // The direction change the force adds at the current point of a growing
    // node: the node's strength for the force, the node's base point and
    // start frame, the current point and frame (row 2 the growth direction)
    // and the start frame's direction. vOut is always written (zero when the
    // force contributes nothing). Only reads the force: safe on the compute
    // workers once the model's force pass has run. Zero here.
    virtual void ApplyForce(float fStrength, const ZelVector3& vBase, const ZelMatrix3& matStart,
                            const ZelVector3& vPosition, const ZelMatrix3& matFrame, const ZelVector3& vStartDirection,
                            ZelVector3& vOut) const;
};
