/*
 * Finds a display's optional view description by dynamic cast, which yields null for a null
 * display too.
 */
#include "model/FrameViewSource.h"

#include "ZelDisplaySystem.h"

bool DescribeFrameView(ZelDisplaySystem* pDisplay, FrameView& view)
{
    const auto* pSource = dynamic_cast<const FrameViewSource*>(pDisplay);
    return pSource != nullptr && pSource->GetFrameView(view);
}
