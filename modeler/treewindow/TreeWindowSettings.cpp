/*
 * Each accessor looks its slot up through the virtual GetWindowProperty and forwards to the
 * property found, keeping no pointer between calls. A null result becomes a neutral answer, so
 * callers can ask for slots the window lacks.
 */
#include "treewindow/TreeWindowSettings.h"

#include "ZelProperty.h"

bool TreeWindowSettings::IsChanged(int nSlot) const
{
    const ZelProperty* pProperty = GetWindowProperty(nSlot);
    return pProperty != nullptr && pProperty->IsChanged();
}

bool TreeWindowSettings::BoolOf(int nSlot) const
{
    const ZelProperty* pProperty = GetWindowProperty(nSlot);
    return pProperty != nullptr && pProperty->GetBool();
}

int TreeWindowSettings::IntOf(int nSlot) const
{
    const ZelProperty* pProperty = GetWindowProperty(nSlot);
    return pProperty != nullptr ? pProperty->GetInt() : 0;
}

// Narrowed to float here, so a caller needing the property's full precision has to read it
// directly.
float TreeWindowSettings::FloatOf(int nSlot) const
{
    const ZelProperty* pProperty = GetWindowProperty(nSlot);
    return pProperty != nullptr ? static_cast<float>(pProperty->GetFloat()) : 0.0f;
}

uint32_t TreeWindowSettings::ColorOf(int nSlot) const
{
    const ZelProperty* pProperty = GetWindowProperty(nSlot);
    return pProperty != nullptr ? pProperty->GetColor() : 0u;
}

// Const because it alters the property, not this object; a missing slot is ignored.
void TreeWindowSettings::SetEditable(int nSlot, bool bEditable) const
{
    if (ZelProperty* pProperty = GetWindowProperty(nSlot))
        pProperty->SetEnabled(bEditable);
}
