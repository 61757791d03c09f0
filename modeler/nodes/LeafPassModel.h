#pragma once

// The passes over the computed leaves and proxies that the root node's
// settings and buttons run: collision culling and spreading of leaves, proxy
// culling, and the restores of each. The tree model's compute runs them; the
// root node reaches them through TreeSettingsModel::GetLeafPasses.
class LeafPassModel
{
public:
    virtual ~LeafPassModel() = default;

    virtual void SpreadLeaves() = 0;
    virtual void CullLeaves() = 0;
    virtual void RestoreLeafPositions() = 0;
    virtual void RestoreCulledLeaves() = 0;
    virtual void CullProxies() = 0;
    virtual void RestoreProxies() = 0;
};
