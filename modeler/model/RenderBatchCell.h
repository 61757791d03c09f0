#pragma once

#include "node/RenderBatch.h"

// The batches of one (geometry category, material) key of a render-batch
// column: every node's geometry for the key, and the geometry of the selected
// objects that the selection highlight draws.
struct RenderBatchCell
{
    RenderBatch m_full;
    RenderBatch m_selected;
};
