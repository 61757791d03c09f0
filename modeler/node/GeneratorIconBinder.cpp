/*
 * Keeps the installed binder in one file-wide slot, which the static methods set and read. A
 * binder tells the slot when it is destroyed, so the slot need not hold a dangling pointer.
 */
#include "node/GeneratorIconBinder.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<GeneratorIconBinder> s_slot("generator icon binder");
} // namespace

GeneratorIconBinder::~GeneratorIconBinder()
{
    s_slot.Forget(this);
}

void GeneratorIconBinder::BindIconOrDefault(HostPaths& paths, const char* pRelativePath)
{
    if (!BindIcon(paths, pRelativePath))
        BindDefaultIcon();
}

void GeneratorIconBinder::Install(GeneratorIconBinder* pBinder)
{
    s_slot.Install(pBinder);
}

GeneratorIconBinder* GeneratorIconBinder::Get()
{
    return s_slot.Get();
}

GeneratorIconBinder* GeneratorIconBinder::ForDrawing()
{
    return s_slot.ForDrawing();
}
