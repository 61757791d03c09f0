/*
 * Checks what ZelDisplaySystem does by itself, through a subclass that overrides only the class id
 * and the type name. The fixture builds a new view for each test, so the constructor's results and
 * the default answers can be read before anything changes them. The recording application next to
 * it shows whether the base class sends out refresh requests.
 */
#include "ZelDisplaySystem.h"
#include "ZelMouseState.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

namespace
{
class BareView : public ZelDisplaySystem
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "BareView"; }
};

class ZelDisplaySystemTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
    BareView m_view;
};
}

TEST_F(ZelDisplaySystemTest, ConstructionNamesTheViewAndPointsReservedThisAtIt)
{
    EXPECT_STREQ(m_view.GetName(), "Display System Template");
    EXPECT_EQ(m_view.GetObjectKind(), 5);
    const float* pColor = m_view.GetColor();
    EXPECT_FLOAT_EQ(pColor[0], 0.85f);
    EXPECT_FLOAT_EQ(pColor[1], 0.5f);
    EXPECT_FLOAT_EQ(pColor[2], 0.9f);
    EXPECT_FLOAT_EQ(pColor[3], 1.0f);

    ASSERT_EQ(m_view.GetPropertyCount(), 1u);
    ZelProperty* pThis = m_view.FindProperty("Reserved:This");
    ASSERT_NE(pThis, nullptr);
    EXPECT_EQ(pThis->GetType(), uint32_t(ZEL_TYPE_DISPLAY_SYSTEM));
    EXPECT_EQ(pThis->GetValue().GetType(), uint32_t(ZEL_TYPE_DISPLAY_SYSTEM));
    // The cast goes through ZelDisplaySystem* first because the property stores that pointer as
    // void*. Casting BareView* directly could give a different address if the base were not at the
    // start of the object.
    EXPECT_EQ(pThis->GetValue().GetObject(), static_cast<void*>(static_cast<ZelDisplaySystem*>(&m_view)));
    EXPECT_FALSE(pThis->IsEnabled());
    EXPECT_EQ(m_view.GetPropertyHelp(pThis), "Object pointer to this object");
}

TEST_F(ZelDisplaySystemTest, DefaultsOfTheViewOperations)
{
    // Starting at -1 shows that GetSize writes both values even before the first Resize.
    int32_t nWidth = -1;
    int32_t nHeight = -1;
    m_view.GetSize(nWidth, nHeight);
    EXPECT_EQ(nWidth, 0);
    EXPECT_EQ(nHeight, 0);
    const ZelRgba background = m_view.GetBackgroundColor();
    EXPECT_EQ(background.r + background.g + background.b + background.a, 0.0f);
    EXPECT_EQ(m_view.GetClearMask(), 0x4500u);
    EXPECT_FALSE(m_view.SkipsFrameClear());
    EXPECT_FALSE(m_view.NeedsAnotherPass());
    m_view.SetAnotherPassRequested(true);
    // The base answer ignores the request just set, so a view that wants more passes has to
    // override NeedsAnotherPass.
    EXPECT_FALSE(m_view.NeedsAnotherPass());
    EXPECT_EQ(m_view.GetDisplayObjects(), nullptr);
    EXPECT_TRUE(m_view.ReservedQueryA());
    EXPECT_FALSE(m_view.ReservedQueryB());
    EXPECT_TRUE(m_view.ReservedQueryC());
    EXPECT_TRUE(m_view.GetUserFlag());

    ZelMouseState state;
    bool bResync = false;
    EXPECT_FALSE(m_view.OnMouseMove(state, 3, 4, bResync));
    EXPECT_FALSE(bResync);

    m_view.Resize(640, 480);
    m_view.GetSize(nWidth, nHeight);
    EXPECT_EQ(nWidth, 640);
    EXPECT_EQ(nHeight, 480);
    m_view.SetUserFlag(false);
    EXPECT_FALSE(m_view.GetUserFlag());
    // The base answers its own flags and asks nothing of the application.
    EXPECT_EQ(m_app.ViewUpdateRequests() + m_app.EditorRedrawRequests() + m_app.RedrawRequests(), 0);
}

TEST_F(ZelDisplaySystemTest, RedrawFlagStartsSetAndFollowsRequests)
{
    // A new view already counts as needing a redraw, without any request having been made.
    EXPECT_TRUE(m_view.NeedsRedraw());
    m_view.ClearRedraw();
    EXPECT_FALSE(m_view.NeedsRedraw());
    m_view.RequestRedraw();
    EXPECT_TRUE(m_view.NeedsRedraw());
}

TEST_F(ZelDisplaySystemTest, ViewportRecordIsStoredWhole)
{
    const ZelViewportRect* pEmpty = m_view.GetViewportRect();
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->m_nFlag, 0);
    for (int32_t n : pEmpty->m_anValues)
        EXPECT_EQ(n, 0);

    ZelViewportRect rect;
    rect.m_nFlag = 1;
    // Gives -7, 3, 13, 23, 33 and 43. Each slot differs, so a dropped or swapped value would be
    // noticed.
    for (int i = 0; i < 6; ++i)
        rect.m_anValues[i] = 10 * i - 7;
    m_view.SetViewportRect(rect);
    const ZelViewportRect* pStored = m_view.GetViewportRect();
    EXPECT_EQ(pStored->m_nFlag, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pStored->m_anValues[i], 10 * i - 7);
}
