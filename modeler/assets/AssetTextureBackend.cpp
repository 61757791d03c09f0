/*
 * Keeps the installed backend in one file-wide slot that Install fills and Get reads.
 */
#include "assets/AssetTextureBackend.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<AssetTextureBackend> s_slot("asset texture backend");
} // namespace

AssetTextureBackend::~AssetTextureBackend()
{
    // Keeps Get from handing out a destroyed backend.
    s_slot.Forget(this);
}

void AssetTextureBackend::Install(AssetTextureBackend* pBackend)
{
    s_slot.Install(pBackend);
}

AssetTextureBackend* AssetTextureBackend::Get()
{
    return s_slot.Get();
}
