/*
 * Checks the curve button's menu and its wheel handling on curve properties held by test
 * containers. A button is bound to properties and to one curve of them, and CreateCurveMenu then
 * offers Copy and Paste for that curve. Copied curves go through a clipboard shared by the whole
 * program, together with the parent level and cascade, so one button can paste what another
 * copied.
 */
#include "CSplineButton.h"
#include "CSplineProperty.h"
#include "CurveClipboard.h"
#include "EditorUiFixture.h"
#include "TestPropertyContainer.h"

#include <QMenu>
#include <QWheelEvent>

namespace
{

class CurveButtonTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        // The clipboard lives for the program: start each test empty.
        CurveClipboard().m_curve.Clear();
        CurveClipboard().m_nParentLevel = 0;
        CurveClipboard().m_fParentCascade = 0.0f;
        for (int i = 0; i < 2; ++i)
        {
            m_apCurves[i] = new CSplineProperty("Shape:Length", &m_objects[i]);
            m_objects[i].AddProperty(m_apCurves[i]);
            m_apCurves[i]->EnableParentSpline()->SetPreset(3);
            m_apCurves[i]->EnableProfileSpline()->SetPreset(1);
        }
        // Drops whatever the preparation recorded, so a test sees just its own undo steps.
        m_app.ClearRecords();
    }
    // The first nCount curves, where nCount is at most 2, the size of the array.
    std::vector<ZelProperty*> Bound(int nCount) const
    {
        return std::vector<ZelProperty*>(m_apCurves, m_apCurves + nCount);
    }
    // Null when the menu has no action of this text.
    static QAction* Action(QMenu& menu, const char* pText)
    {
        for (QAction* pAction : menu.actions())
            if (pAction->text() == pText)
                return pAction;
        return nullptr;
    }

    TestPropertyContainer m_objects[2] = {TestPropertyContainer("A"), TestPropertyContainer("B")};
    CSplineProperty* m_apCurves[2] = {};
};

TEST_F(CurveButtonTest, PasteIsDisabledBeforeAnyCopy)
{
    CSplineButton button;
    button.SetProperties(Bound(1), CSplineButton::ParentCurve, false);
    std::unique_ptr<QMenu> pMenu = button.CreateCurveMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_FALSE(Action(*pMenu, "Paste")->isEnabled());
    // A button without properties has no curve to act on and gives no menu.
    CSplineButton unbound;
    EXPECT_EQ(unbound.CreateCurveMenu(), nullptr);
}

TEST_F(CurveButtonTest, AParentCopyCarriesLevelAndCascadeOnlyToParentButtons)
{
    TestPropertyContainer source("Source");
    auto* pSource = new CSplineProperty("Shape:Length", &source);
    source.AddProperty(pSource);
    // Preset, level and cascade all differ from those of the targets, so a value that was not
    // pasted shows up.
    pSource->EnableParentSpline()->SetPreset(5);
    pSource->SetParentLevel(2);
    pSource->SetParentCascade(0.5f);
    CSplineButton from;
    from.SetProperties({pSource}, CSplineButton::ParentCurve, false);
    // The temporary menu lives until the end of this statement, so its action is still there when
    // triggered.
    Action(*from.CreateCurveMenu(), "Copy")->trigger();

    CSplineButton parent;
    parent.SetProperties(Bound(2), CSplineButton::ParentCurve, false);
    std::unique_ptr<QMenu> pMenu = parent.CreateCurveMenu();
    ASSERT_TRUE(Action(*pMenu, "Paste")->isEnabled());
    Action(*pMenu, "Paste")->trigger();
    const ZelBezierSpline expected = *pSource->GetParentCurve();
    for (CSplineProperty* pCurve : m_apCurves)
    {
        EXPECT_EQ(pCurve->GetParentCurve()->GetControlPoints().size(), expected.GetControlPoints().size());
        EXPECT_FLOAT_EQ(pCurve->GetParentCurve()->Evaluate(0.3f), pSource->GetParentCurve()->Evaluate(0.3f));
        EXPECT_EQ(pCurve->GetParentLevel(), 2u);
        EXPECT_FLOAT_EQ(pCurve->GetParentCascade(), 0.5f);
    }
    // One paste records both bound objects for undo, in the order of binding.
    EXPECT_EQ(m_app.UndoPushesOf("curve edit"), (std::vector<ZelPropertyContainer*>{&m_objects[0], &m_objects[1]}));

    TestPropertyContainer other("Other");
    auto* pOther = new CSplineProperty("Shape:Length", &other);
    other.AddProperty(pOther);
    // The clipboard still holds level 2 and cascade 0.5. A profile button takes the curve alone,
    // so both stay at 0 in its property.
    CSplineButton profile;
    profile.SetProperties({pOther}, CSplineButton::ProfileCurve, false);
    Action(*profile.CreateCurveMenu(), "Paste")->trigger();
    EXPECT_FLOAT_EQ(pOther->GetProfileCurve()->Evaluate(0.3f), pSource->GetParentCurve()->Evaluate(0.3f));
    EXPECT_EQ(pOther->GetParentLevel(), 0u);
    EXPECT_FLOAT_EQ(pOther->GetParentCascade(), 0.0f);
}

TEST_F(CurveButtonTest, ADisabledButtonReportsTheWheelUnhandled)
{
    CSplineButton button;
    button.SetProperties(Bound(1), CSplineButton::ParentCurve, false);
    // The button is bound first, so the refusal comes from its disabled state and not from a lack
    // of properties.
    button.setEnabled(false);
    // The event is passed to event() through a QObject reference, where that method is public, and
    // its return value is the answer checked.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Unhandled, the event goes on to the toolbox, which scrolls.
    EXPECT_FALSE(static_cast<QObject&>(button).event(&wheel));
}

} // namespace
