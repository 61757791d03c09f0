/*
 * Resets a skeleton for regrowth, skipping parts that were never allocated.
 */
#include "nodes/spine/SpineShape.h"

void SpineShape::ClearSkeleton()
{
    for (std::unique_ptr<std::vector<SpineVertex>>& pPart : m_apSkeleton)
    {
        if (pPart)
            pPart->clear();
    }
    m_fSpineLength = 0.0f;
}
