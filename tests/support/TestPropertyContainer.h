#pragma once

#include "ZelPropertyContainer.h"

// A bare named property container for tests of properties that live in one.
// Counts its recomputations.
class TestPropertyContainer : public ZelPropertyContainer
{
public:
    explicit TestPropertyContainer(const char* pName = "Box") { SetName(pName); }

    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid{{7, 7, 7, 7}}; }
    const char* GetTypeName() const override { return "TestPropertyContainer"; }
    void UpdateFromProperties() override { ++m_nUpdates; }

    int m_nUpdates = 0;
};
