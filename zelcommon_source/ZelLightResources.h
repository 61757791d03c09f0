#pragma once

#include "ZelBaseText.h"
#include "ZelTexture.h"

#include <cstdint>
#include <memory>

// The GL resources of one scene light, filled by the light renderer once the
// GL context exists: the gizmo texture, the display lists of its four models
// (body, diffuse, ambient and specular parts, in the order of
// ZelLight::MODEL_FILES) and the label drawer.
struct ZelLightResources
{
    ZelTexture lightMap;
    uint32_t auiModelLists[4] = {0, 0, 0, 0};
    std::unique_ptr<ZelBaseText> pLabel;
    bool bLoaded = false;
};
