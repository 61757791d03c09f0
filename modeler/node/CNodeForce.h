#pragma once

#include "ZelGuid.h"

// What a node needs of a force object (CForceObject implements it): its
// name and identifier, the mesh of a mesh force, and the used mark.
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
};
