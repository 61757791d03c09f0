#pragma once

#include "node/ModelDrawSettings.h"

#include <cstdint>
#include <string>

class CAssets;
class HostServices;
class CControlPoint;
class CForceObject;
class NodeSkin;
class RenderBatch;
class ZelMatrix4;
struct ModelComputeState;
struct ZelRgba;
struct ZelVector3;

// What the force, collision and control-point objects need of the tree model
// that lists them. The model's adapter (TreeModelAdapter) implements it; the
// model hands it to each object it makes.
class ForceModel : public ModelDrawSettings
{
public:
    // The asset library the objects' meshes and materials come from.
    virtual CAssets& GetAssets() = 0;
    virtual const ModelComputeState& GetComputeState() const = 0;
    // The host services of the model that lists the objects.
    virtual HostServices& GetHostServices() const = 0;
    virtual int GetCurrentLod() const = 0;
    virtual std::uint32_t GetDrawFlags() const = 0;
    virtual bool AreShadersInUse() const = 0;
    virtual bool DropsSavedAmbientOcclusion() const = 0;

    // Geometry of an object with a material, in the object's space given by
    // the column-major world matrix.
    virtual void DrawMaterialGeometry(int nMaterialId, RenderBatch& geometry, const ZelMatrix4& world,
                                      bool bHighlighted, bool bTextured, const ZelRgba& color) = 0;
    // One contribution of a skin to a collection mesh, placed at the point.
    virtual void CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                                      const float* pTransform) = 0;
    virtual void AddChangedCollection(int nMeshId) = 0;

    // The wanted name, made unique among the model's forces (the object
    // itself left out).
    virtual std::string MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const = 0;
    virtual void QueueForceUpdate(CForceObject* pForce) = 0;
    virtual void RequestObjectRefresh() = 0;
    virtual void RequestCompute() = 0;
    // A listed control point is going away.
    virtual void ForgetControlPoint(CControlPoint* pPoint) = 0;
};
