#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"
#include "node/CNodeForce.h"

#include <string>
#include <utility>
#include <vector>

class CTreeModel;

// A force of the tree model: a scene object that bends growing branches.
// This is the part the tree model and the object manager rely on (identity,
// level-of-detail count, asset lists, the used mark); the force's own
// properties, evaluation and drawing come with the force subsystem.
class CForceObject : public ZelDisplayObject, public CVerdaxionBaseObject, public CNodeForce
{
public:
    using AssetList = std::vector<std::pair<std::string, int>>;

    // A force of the model, not yet registered in its force list.
    explicit CForceObject(CTreeModel* pTreeModel);
    ~CForceObject() override;

    // --- ZelPlugin ---------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Force".
    const char* GetTypeName() const override;

    // --- CNodeForce ----------------------------------------------------------------------------
    const char* GetForceName() const override { return GetName(); }
    ZelGuid GetForceId() const override { return m_guid; }
    // No mesh until mesh forces exist: -1.
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool bUsed) override { m_bUsedBySelection = bUsed; }

    // Stores the count and switch; the count is 1 while levels of detail are
    // off or when it is not positive. Asks for a view update.
    void SetLodCount(int nCount, bool bEnabled);
    int GetLodCount() const { return m_nLodCount; }
    bool IsLodEnabled() const { return m_bLodEnabled; }

    // The (name, id) lists the force offers for its material and mesh.
    void SetMaterialList(const AssetList& materials) { m_vMaterials = materials; }
    void SetMeshList(const AssetList& meshes) { m_vMeshes = meshes; }
    const AssetList& GetMaterialList() const { return m_vMaterials; }
    const AssetList& GetMeshList() const { return m_vMeshes; }

    CTreeModel* GetTreeModel() const { return m_pTreeModel; }
    bool IsUsed() const { return m_bUsedBySelection; }

    // The force's kind ("Force:Type"); kMeshForce is a mesh force. The kind
    // comes with the force's properties: 0 until they exist.
    static const int kMeshForce = 6;
    int GetForceType() const override { return 0; }
    // Scales the force's distance-like settings with the scene; a hook for
    // the force's properties, which nothing scales yet.
    virtual void ScaleBy(float fFactor) { (void)fFactor; }

private:
    CTreeModel* m_pTreeModel; // not owned
    int m_nLodCount = 1;
    bool m_bLodEnabled = false;
    bool m_bUsedBySelection = false;
    AssetList m_vMaterials;
    AssetList m_vMeshes;
};
