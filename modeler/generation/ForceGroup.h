#pragma once

#include "ZelGuid.h"

#include <string>

class CForceObject;
class CSplineProperty;

// A generator's link to one force object of the model: the curve property
// ("Forces:" + the force's name) that says how strongly the force acts on the
// generator's nodes, and the force's identity as it was when the group was
// made. Group i belongs to force i of the model after every synchronisation.
struct ForceGroup
{
    CSplineProperty* m_pProperty = nullptr; // owned by the generator's container
    CForceObject* m_pForce = nullptr;       // not owned
    ZelGuid m_forceId{};
    std::string m_strForceName;

    // The force was renamed since the group was made.
    bool HasNameChanged() const;
};
