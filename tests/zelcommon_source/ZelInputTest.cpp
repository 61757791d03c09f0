/*
 * Checks that an input object holds exactly one disabled "Reserved:This" property pointing back at
 * itself, and that the default drawing calls draw nothing for it. The drawing test counts backend
 * calls, with a plain display object showing first that the same calls do reach the backend.
 */
#include "ZelInput.h"
#include "ZelDisplayObjectRenderer.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The using line makes ResetThisProperty public here, so a test can run it again after adding
// duplicates.
class TestInput : public ZelInput
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestInput"; }
    using ZelInput::ResetThisProperty;
};

class PlainObject : public ZelDisplayObject
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "PlainObject"; }
};

// All entry points feed one counter, so any drawing shows up whichever shape is used.
class CountingRenderer : public ZelDisplayObjectRenderer
{
public:
    void DrawCube() override { ++m_nCalls; }
    void DrawBoxCorners(const ZelBox& box) override
    {
        (void)box;
        ++m_nCalls;
    }
    void DrawUnitSquare2D() override { ++m_nCalls; }

    int m_nCalls = 0;
};

// Walks the whole list because a name may occur more than once. The pointers still belong to the
// container.
std::vector<ZelProperty*> ThisProperties(const ZelPropertyContainer& container)
{
    std::vector<ZelProperty*> found;
    for (ZelProperty* p : container.GetPropertyList())
    {
        if (std::string(p->GetName()) == "Reserved:This")
            found.push_back(p);
    }
    return found;
}

// The size assertion returns early, which protects the found[0] reads. The address is taken as
// ZelInput* before becoming void*, since a base subobject may lie at a different address.
void ExpectOneInputThis(TestInput& input)
{
    const std::vector<ZelProperty*> found = ThisProperties(input);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetType(), uint32_t(ZEL_TYPE_INPUT_OBJECT));
    EXPECT_EQ(found[0]->GetValue().GetType(), uint32_t(ZEL_TYPE_INPUT_OBJECT));
    EXPECT_EQ(found[0]->GetValue().GetObject(), static_cast<void*>(static_cast<ZelInput*>(&input)));
    EXPECT_FALSE(found[0]->IsEnabled());
}

class ZelInputTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
};
}

TEST_F(ZelInputTest, CarriesOneReadOnlyReservedThisOfTypeInputObject)
{
    TestInput input;
    ExpectOneInputThis(input);
    EXPECT_EQ(input.GetObjectKind(), 2);
    const float* pColor = input.GetColor();
    EXPECT_EQ(pColor[0], 1.0f);
    EXPECT_EQ(pColor[1], 0.5f);
    EXPECT_EQ(pColor[2], 0.5f);
    EXPECT_EQ(pColor[3], 1.0f);
    EXPECT_FALSE(input.IncludeInBounds());
}

TEST_F(ZelInputTest, AnEarlierReservedThisIsReplaced)
{
    TestInput input;
    // Objects that made their own (even two of them) end with exactly one.
    input.CreateProperty("Reserved:This", ZEL_TYPE_CONTAINER_OBJECT, false);
    input.CreateProperty("Reserved:This", ZEL_TYPE_DISPLAY_OBJECT, true);
    // One property from construction plus the two just made; CreateProperty does not merge equal
    // names.
    ASSERT_EQ(ThisProperties(input).size(), 3u);
    input.CreateProperty("Other", ZEL_TYPE_INTEGER, true);
    input.ResetThisProperty();
    ExpectOneInputThis(input);
    EXPECT_NE(input.FindProperty("Other"), nullptr);
}

TEST_F(ZelInputTest, NeverDrawsItselfThroughTheDefaultDrawing)
{
    CountingRenderer renderer;
    ZelDisplayObjectRenderer::Install(&renderer);
    PlainObject plain;
    plain.SetBounds(ZelBox(0, 0, 0, 1, 1, 1));
    plain.Draw(0, false, nullptr);
    plain.DrawBounds(0, false, nullptr);
    plain.Draw2D();
    const int nPlainCalls = renderer.m_nCalls;
    EXPECT_GT(nPlainCalls, 0);  // the default does draw

    TestInput input;
    input.SetBounds(ZelBox(0, 0, 0, 1, 1, 1));
    input.Draw(0, false, nullptr);
    input.DrawBounds(0, false, nullptr);
    input.Draw2D();
    EXPECT_EQ(renderer.m_nCalls, nPlainCalls);
    // The renderer is a local, so the global pointer is cleared before it goes out of scope.
    ZelDisplayObjectRenderer::Install(nullptr);
}
